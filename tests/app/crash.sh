#!/usr/bin/env bash
# A segmentation fault of the running player leaves bqplayer.dmp with the signal and a backtrace,
# two lines in messages.log, and ends the process by signal 11.
source "$(dirname "$0")/player-test-lib.bash"
with_display

"$GAME_WRITER" game.xml 640 480
"$PLAYER" -w game.xml 2> stderr.txt &
pid=$!
wait_for_window "$pid" > /dev/null || fail "no window"
kill -SEGV "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq $((128 + 11)) ] || fail "exit $status, not by signal 11"
[ -f bqplayer.dmp ] || fail "no bqplayer.dmp"
grep -q "^Signal: 11$" bqplayer.dmp || fail "no signal in the dump"
grep -q "^Backtrace:$" bqplayer.dmp || fail "no backtrace in the dump"
[ "$(sed -n '/^Backtrace:$/,$p' bqplayer.dmp | wc -l)" -gt 2 ] || fail "an empty backtrace"
grep -q "Abnormal program termination. Saved dump file to 'bqplayer.dmp'" messages.log || fail "no dump line"
grep -q "Executable: Brelloquin .* (Build date: .*, Build [0-9]*)" messages.log || fail "no executable line"
echo "ok"
