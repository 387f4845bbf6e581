#!/usr/bin/env bash
# A game file that does not exist: exit code 1 and its error; without arguments config.ini names
# the game file. Only errors and warnings reach messages.log.
source "$(dirname "$0")/player-test-lib.bash"
with_display

echo "an old line" > messages.log
status=0
"$PLAYER" -w nothere.xml 2> stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "exit $status"
grep -q "an old line" messages.log && fail "messages.log was not truncated"
grep -q "Error loading game from file 'nothere.xml'!" messages.log || fail "no load error"
grep -q "Init failed, could not load game" messages.log || fail "no start-up error"
grep -v -E "Error: |Warning: " messages.log && fail "a line below warnings was logged"

printf 'File=fromconfig.xml\nFullscreen=No\n' > config.ini
status=0
"$PLAYER" 2> stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "config.ini run: exit $status"
grep -q "Error loading game from file 'fromconfig.xml'!" messages.log || fail "config.ini was not read"
echo "ok"
