#!/usr/bin/env bash
# A player whose display goes away ends, and never crashes nor writes a crash report. While the game
# runs it ends through its normal shutdown: one line in messages.log, a failure status. While SDL
# shuts down (after the rest, the log written) it ends at once with the shutdown's status.
source "$(dirname "$0")/player-test-lib.bash"

# Stands in front of XWithdrawWindow, where SDL's shutdown closes the window before it waits for the
# X server to confirm: the player stops itself there once the file BRQ_TEST_STOP_AT_WITHDRAW names
# exists.
STOPPING_WITHDRAW="$(dirname "$GAME_WRITER")/libbrq-test-stopping-withdraw.so"
[ -f "$STOPPING_WITHDRAW" ] || fail "no $STOPPING_WITHDRAW"

WORK="$(mktemp -d /tmp/brq-app-XXXXXX)"
# A player still running at the end (a failed check) is killed: it may be spinning on its broken
# connection, deaf to SIGTERM, and would keep the test's output open and hold the test run.
trap 'kill -KILL ${PLAYER_PID:-} 2>/dev/null || true; kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT
cd "$WORK"
"$GAME_WRITER" --scene game.xml 640 480 640 0

# Starts a private X server on a free display number (its pid in XSERVER) and the player on it with
# the environment given as NAME=VALUE arguments (its pid in PLAYER_PID), and waits for the game to
# run: its first scene is drawn (column 10 of the background).
start_player() {
    rm -f display.txt messages.log
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset 3> display.txt 2> /dev/null &
    XSERVER=$!
    for _ in $(seq 1 100); do
        [ -s display.txt ] && break
        sleep 0.1
    done
    [ -s display.txt ] || fail "no X server"
    export DISPLAY=":$(cat display.txt)"
    env "$@" "$PLAYER" -w -nv game.xml 2> stderr.txt &
    PLAYER_PID=$!
    local id
    id="$(wait_for_window "$PLAYER_PID")" || fail "no window"
    expect_pixel "$id" 10 400 "10,64,0" "the first scene is not shown"
}

# No crash and no crash report, and COUNT lines of the lost display in messages.log.
expect_no_crash() {
    [ -e bqplayer.dmp ] && fail "a crash report was written: $(cat bqplayer.dmp)"
    [ "$(grep -c "The connection to the display was lost" messages.log)" -eq "$1" ] ||
        fail "not $1 line(s) of the lost display"
    grep -q "Abnormal program termination" messages.log && fail "a crash was logged"
    return 0
}

# The X server goes away while the game runs.
start_player
kill "$XSERVER"
wait_for_exit "$PLAYER_PID" "the player still runs 10 s after its display went away"
[ "$EXIT_STATUS" -eq 1 ] || fail "exit $EXIT_STATUS, not 1"
expect_no_crash 1

# The X server goes away while SDL shuts down: SIGTERM ends the game, and the player stops itself
# where SDL closes the window; the server is killed, and SDL, continued, finds the connection broken
# as it waits for the window to close.
start_player BRQ_TEST_STOP_AT_WITHDRAW="$WORK/stop" LD_PRELOAD="$STOPPING_WITHDRAW" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
touch stop
kill "$PLAYER_PID"
state=""
for _ in $(seq 1 100); do
    state="$(sed 's/.*) //' "/proc/$PLAYER_PID/stat" 2> /dev/null | cut -d ' ' -f 1)" || true
    [ "$state" = T ] && break
    sleep 0.1
done
[ "$state" = T ] || fail "the player did not reach SDL's shutdown in 10 s (state $state)"
kill -KILL "$XSERVER"
wait "$XSERVER" 2> /dev/null || true
# Killed, the server leaves its lock and socket behind.
rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
kill -CONT "$PLAYER_PID"
wait_for_exit "$PLAYER_PID" "the player still runs 10 s after its display went away during its shutdown"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit $EXIT_STATUS, not 0"
expect_no_crash 0
echo "ok"
