#!/usr/bin/env bash
# A 640 x 480 game opens "Brelloquin Player" at 640 x 480; a 320 x 200 game in a window opens at
# 640 x 400 with its loading picture's pixel (x, y) at (2x, 2y); closing the window exits 0.
source "$(dirname "$0")/player-test-lib.bash"
with_display

geometry() {
    xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}

"$GAME_WRITER" big.xml 640 480
"$PLAYER" -w big.xml 2> stderr.txt &
pid=$!
id="$(wait_for_window "$pid")" || fail "no window for the 640 x 480 game"
[ "$(geometry "$id")" = "640x480" ] || fail "640 x 480 game: window $(geometry "$id")"
"$CLOSE_WINDOW" "$id"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "640 x 480 game: exit $status after closing"

# A red 160 x 100 loading picture, centred in 320 x 200: game pixels (80..239, 50..149).
"$GAME_WRITER" small.xml 320 200 160 100 FF0000
"$PLAYER" -w small.xml 2> stderr.txt &
pid=$!
id="$(wait_for_window "$pid")" || fail "no window for the 320 x 200 game"
[ "$(geometry "$id")" = "640x400" ] || fail "320 x 200 game: window $(geometry "$id")"
# The loading screen is the last frame the player presents; give it time to reach the window.
for x_y in "100 60" "80 50" "239 149"; do
    set -- $x_y
    colour=""
    for _ in $(seq 1 50); do
        import -window "$id" shot.png
        colour="$(pixel shot.png $((2 * $1)) $((2 * $2)))"
        [ "$colour" = "255,0,0" ] && break
        sleep 0.1
    done
    [ "$colour" = "255,0,0" ] || fail "game pixel ($1, $2) at window ($((2 * $1)), $((2 * $2))) is $colour"
done
for x_y in "79 50" "100 49" "240 100"; do
    set -- $x_y
    colour="$(pixel shot.png $((2 * $1 + 1)) $((2 * $2 + 1)))"
    [ "$colour" = "0,0,0" ] || fail "game pixel ($1, $2) outside the picture is $colour"
done
"$CLOSE_WINDOW" "$id"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "320 x 200 game: exit $status after closing"
echo "ok"
