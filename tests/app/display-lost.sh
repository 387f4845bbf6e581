#!/usr/bin/env bash
# A player whose display goes away ends instead of running on.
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
"$PLAYER" -w -ns -nv game.xml 2> stderr.txt &
pid=$!
wait_for_window "$pid" > /dev/null || fail "no window"
kill "$xserver"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || { echo "ok"; exit 0; }
    sleep 0.1
done
fail "the player still runs 10 s after its display went away"
