#!/usr/bin/env bash
# A game whose definition scripts try to get past the script budget: message handlers that never
# end, unpack over a range of 2^31 values and more, table.insert 2^31 places below the first element.
# The player logs each one's error, keeps running, shows the game, and closing the window exits 0.
source "$(dirname "$0")/player-test-lib.bash"
with_display

"$GAME_WRITER" --scripts game.xml \
    "xpcall(function() while true do end end, function() while true do end end)" \
    "xpcall(function() error('a') end, function() while true do end end)" \
    "unpack({}, 0, 2^31 - 1)" \
    "unpack({}, -2^31, 2^31 - 1)" \
    "table.insert({}, -2^31 + 2, 1)"
"$PLAYER" -w -ns -nv game.xml 2> stderr.txt &
pid=$!
id="$(wait_for_window "$pid")" || fail "no window"
# The scripts end within their budgets (seconds); then the scene shows: its yellow object and the
# background of column 10.
shown=""
for _ in $(seq 1 60); do
    kill -0 "$pid" 2> /dev/null || fail "the player ended"
    import -window "$id" shot.png
    [ "$(pixel shot.png 130 140)" = "255,255,0" ] && { shown=1; break; }
    sleep 0.5
done
# A player held by a script takes no signal but this one.
[ -n "$shown" ] || { kill -KILL "$pid"; fail "the scene's object did not show"; }
expect_pixel "$id" 10 400 "10,64,0" "the scene's background"
# Each script's error once: two handlers and table.insert stopped by a limit, two unpack refusals.
[ "$(grep -c "Failed to run string in Lua: " messages.log)" -eq 5 ] || fail "not five scripts failed"
[ "$(grep -c "script stopped: " messages.log)" -eq 3 ] || fail "not three scripts stopped"
[ "$(grep -c "too many results to unpack" messages.log)" -eq 2 ] || fail "the unpack errors are not logged"
"$CLOSE_WINDOW" "$id"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit $status after closing"
echo "ok"
