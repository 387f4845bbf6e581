#!/usr/bin/env bash
# A 640 x 480 game opens "Brelloquin Player" at 640 x 480; a 320 x 200 game in a window opens at
# 640 x 400; closing the window exits 0.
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

# A 320 x 200 game opens a doubled window (scene.sh checks its pixels).
"$GAME_WRITER" small.xml 320 200
"$PLAYER" -w small.xml 2> stderr.txt &
pid=$!
id="$(wait_for_window "$pid")" || fail "no window for the 320 x 200 game"
[ "$(geometry "$id")" = "640x400" ] || fail "320 x 200 game: window $(geometry "$id")"
"$CLOSE_WINDOW" "$id"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "320 x 200 game: exit $status after closing"
echo "ok"
