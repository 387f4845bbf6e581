#!/usr/bin/env bash
# The player shows the first scene of a game: background and object pixels at known points; a
# 1280-wide scene that scrolls on edges moves while the pointer rests at the right edge, one that
# does not stays; a doubled 320 x 200 game shows its game pixel (x, y) at window (2x, 2y).
source "$(dirname "$0")/player-test-lib.bash"
with_display

# The background colour of scene column x as "r,g,b" (the game writer's colours).
column() {
    echo "$(($1 & 255)),64,$((($1 >> 8) * 40))"
}

start_game() {
    "$PLAYER" -w -ns -nv "$1" 2> stderr.txt &
    pid=$!
    id="$(wait_for_window "$pid")" || fail "no window for $1"
}

close_game() {
    "$CLOSE_WINDOW" "$id"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$1: exit $status after closing"
}

# 640 x 480, a scene 1280 wide that scrolls on edges.
"$GAME_WRITER" --scene wide.xml 640 480 1280 1
start_game wide.xml
xdotool mousemove --window "$id" 300 300
expect_pixel "$id" 10 400 "$(column 10)" "background"
expect_pixel "$id" 300 400 "$(column 300)" "background"
expect_pixel "$id" 130 140 "255,255,0" "object"
expect_pixel "$id" 99 140 "$(column 99)" "left of the object"
# Resting at the right edge: the view scrolls to the right (a pixel per millisecond).
xdotool mousemove --window "$id" 639 240
scrolled=""
for _ in $(seq 1 30); do
    import -window "$id" shot.png
    [ "$(pixel shot.png 10 400)" != "$(column 10)" ] && { scrolled=1; break; }
    sleep 0.1
done
[ -n "$scrolled" ] || fail "the view did not scroll at the right edge"
close_game wide.xml

# The same scene without edge scrolling stays where it is.
"$GAME_WRITER" --scene still.xml 640 480 1280 0
start_game still.xml
xdotool mousemove --window "$id" 639 240
expect_pixel "$id" 10 400 "$(column 10)" "background"
sleep 1.5
expect_pixel "$id" 10 400 "$(column 10)" "a scene without edge scrolling moved"
close_game still.xml

# A doubled 320 x 200 game: the object covers game pixels (100..163, 100..163).
"$GAME_WRITER" --scene small.xml 320 200 320 0
start_game small.xml
xdotool mousemove --window "$id" 600 20
expect_pixel "$id" 204 320 "255,255,0" "object pixel (102, 160) in the doubled window"
expect_pixel "$id" 198 320 "$(column 99)" "background pixel (99, 160) in the doubled window"
close_game small.xml
echo "ok"
