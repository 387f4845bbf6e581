#!/usr/bin/env bash
# An invalid command line ends the player with exit code 1, the two errors in a fresh
# messages.log, and the usage naming every option on standard error.
source "$(dirname "$0")/player-test-lib.bash"
with_display

for args in "-w" "-w -s 100 g.xml" "-s x g.xml"; do
    echo "an old line" > messages.log
    status=0
    # shellcheck disable=SC2086
    "$PLAYER" $args 2> stderr.txt || status=$?
    [ "$status" -eq 1 ] || fail "$args: exit $status"
    grep -q "an old line" messages.log && fail "$args: messages.log was not truncated"
    first="$(grep -n "Invalid command line parameters. See stderr.txt for usage." messages.log | cut -d: -f1 | head -n 1)"
    second="$(grep -n "Init failed, could not load game" messages.log | cut -d: -f1 | head -n 1)"
    [ -n "$first" ] && [ -n "$second" ] && [ "$first" -lt "$second" ] || fail "$args: log lines"
    for option in window nosounds novideos savegame graphics language temppath; do
        grep -q -- "$option" stderr.txt || fail "$args: usage without $option"
    done
done
echo "ok"
