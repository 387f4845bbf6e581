#!/usr/bin/env bash
# A player whose display goes away ends through its normal shutdown: one line in messages.log, a
# failure status, no crash and no crash report.
source "$(dirname "$0")/player-test-lib.bash"

WORK="$(mktemp -d /tmp/brq-app-XXXXXX)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT
cd "$WORK"

# A private X server on a free display number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset 3> display.txt 2> /dev/null &
xserver=$!
for _ in $(seq 1 100); do
    [ -s display.txt ] && break
    sleep 0.1
done
[ -s display.txt ] || fail "no X server"
export DISPLAY=":$(cat display.txt)"

"$GAME_WRITER" --scene game.xml 640 480 640 0
"$PLAYER" -w -nv game.xml 2> stderr.txt &
pid=$!
id="$(wait_for_window "$pid")" || fail "no window"
# The game runs: its first scene is drawn (column 10 of the background).
expect_pixel "$id" 10 400 "10,64,0" "the first scene is not shown"
kill "$xserver"
wait_for_exit "$pid" "the player still runs 10 s after its display went away"
[ "$EXIT_STATUS" -eq 1 ] || fail "exit $EXIT_STATUS, not 1"
[ -e bqplayer.dmp ] && fail "a crash report was written: $(cat bqplayer.dmp)"
[ "$(grep -c "The connection to the display was lost" messages.log)" -eq 1 ] || fail "not one line of the lost display"
grep -q "Abnormal program termination" messages.log && fail "a crash was logged"
echo "ok"
