#!/usr/bin/env bash
# A savegame asked for on the command line that is missing or cannot be read: the warning, then
# the first scene of a new game; a number above 99 is an invalid command line.
source "$(dirname "$0")/player-test-lib.bash"
with_display

# The background colour of scene column x as "r,g,b" (the game writer's colours).
column() {
    echo "$(($1 & 255)),64,$((($1 >> 8) * 40))"
}

"$GAME_WRITER" --scene game.xml 640 480 640 0
mkdir savegames
head -c 100 /dev/urandom > savegames/savegame05.dat

for number in 4 5; do
    "$PLAYER" -w -ns -nv -s "$number" game.xml 2> stderr.txt &
    pid=$!
    id="$(wait_for_window "$pid")" || fail "-s $number: no window"
    shown=""
    for _ in $(seq 1 50); do
        import -window "$id" shot.png
        [ "$(pixel shot.png 10 400)" = "$(column 10)" ] && { shown=1; break; }
        sleep 0.1
    done
    [ -n "$shown" ] || fail "-s $number: the first scene is not shown"
    "$CLOSE_WINDOW" "$id"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "-s $number: exit $status"
    grep -q "Savegame $number could not be restored; starting a new game" messages.log ||
        fail "-s $number: no warning"
done

status=0
"$PLAYER" -w -s 100 game.xml 2> stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "-s 100: exit $status"
[ "$(cat savegames/savegame05.dat | wc -c)" -eq 100 ] || fail "the unreadable savegame was changed"
echo "ok"
