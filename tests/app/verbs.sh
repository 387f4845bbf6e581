#!/usr/bin/env bash
# The player shows the character's verb interface at the bottom of the window: its background and
# the pictures of its commands, the standard one chosen. A click on another command shows that
# command chosen and the pointer takes its cursor.
source "$(dirname "$0")/player-test-lib.bash"
with_display

scene="0,0,96" bar="128,128,128" chosen="0,192,0" not_chosen="128,0,0"
walk_cursor="0,255,255" look_cursor="255,0,255"

"$GAME_WRITER" --verbs verbs.xml
"$PLAYER" -w -ns -nv verbs.xml 2> stderr.txt &
pid=$!
id="$(wait_for_window "$pid")" || fail "no window"

xdotool mousemove --window "$id" 320 100
expect_pixel "$id" 320 390 "$scene" "the scene above the interface"
expect_pixel "$id" 400 440 "$bar" "the interface's background at the bottom"
expect_pixel "$id" 50 402 "$chosen" "the standard command chosen"
expect_pixel "$id" 150 402 "$not_chosen" "the other command not chosen"
expect_pixel "$id" 320 100 "$walk_cursor" "the standard command's cursor"

xdotool mousemove --window "$id" 120 430
sleep 0.3
xdotool click --window "$id" 1
expect_pixel "$id" 190 470 "$chosen" "the clicked command chosen"
expect_pixel "$id" 50 402 "$not_chosen" "the standard command no longer chosen"
xdotool mousemove --window "$id" 320 100
expect_pixel "$id" 320 100 "$look_cursor" "the clicked command's cursor"

"$CLOSE_WINDOW" "$id"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit $status after closing"
echo "ok"
