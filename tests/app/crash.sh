#!/usr/bin/env bash
# A crash of the running player leaves bqplayer.dmp beside messages.log (not in the game's folder,
# which the player makes the current one) with the signal, where it came from and a backtrace that
# reaches the crashing function, two lines in messages.log, and ends the process by the signal.
source "$(dirname "$0")/player-test-lib.bash"
with_display

# Stands in front of SDL_GL_SwapBuffers and crashes in BrqTestCrashingFunction at a chosen frame.
CRASHING_SWAP="$(dirname "$GAME_WRITER")/libbrq-test-crashing-swap.so"
[ -f "$CRASHING_SWAP" ] || fail "no $CRASHING_SWAP"

mkdir game
"$GAME_WRITER" game/game.xml 640 480

# Waits for the player (up to about 20 s) and checks that it ended by signal 11 with a report.
expect_crash_report() {
    local pid="$1" status=0
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    wait "$pid" || status=$?
    [ "$status" -eq $((128 + 11)) ] || fail "exit $status, not by signal 11"
    [ -f bqplayer.dmp ] || fail "no bqplayer.dmp beside messages.log"
    [ -e game/bqplayer.dmp ] && fail "bqplayer.dmp in the game's folder"
    grep -q "^Signal: 11$" bqplayer.dmp || fail "no signal in the dump"
    grep -q "^Backtrace:$" bqplayer.dmp || fail "no backtrace in the dump"
    grep -q "Abnormal program termination. Saved dump file to 'bqplayer.dmp'" messages.log || fail "no dump line"
    grep -q "Executable: Brelloquin .* (Build date: .*, Build [0-9]*)" messages.log || fail "no executable line"
}

# A call through a null function pointer: the backtrace goes on from the function that made it.
BRQ_TEST_CRASH_AT_FRAME=30 LD_PRELOAD="$CRASHING_SWAP" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    "$PLAYER" -w game/game.xml 2> stderr.txt &
expect_crash_report $!
grep -q "^Fault address: 0x0$" bqplayer.dmp || fail "no fault address in the dump"
sed -n '/^Backtrace:$/,$p' bqplayer.dmp | grep -q "BrqTestCrashingFunction" || fail "no frame of the crashing function"
rm bqplayer.dmp

# A segmentation fault sent by another process names the sender.
"$PLAYER" -w game/game.xml 2> stderr.txt &
pid=$!
wait_for_window "$pid" > /dev/null || fail "no window"
kill -SEGV "$pid"
expect_crash_report "$pid"
grep -q "^Sent by process $$\$" bqplayer.dmp || fail "the sender is not named"
echo "ok"
