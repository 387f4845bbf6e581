#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (the terminal that started the player closed) end a running player
# through its normal shutdown: exit 0, no crash report.
source "$(dirname "$0")/player-test-lib.bash"
with_display

"$GAME_WRITER" --scene game.xml 640 480 640 0
for signal in TERM INT HUP; do
    # A background job of a script ignores SIGINT, and SDL leaves an ignored signal alone: the
    # player starts with every signal at its default, as from a terminal.
    env --default-signal "$PLAYER" -w -ns -nv game.xml 2> stderr.txt &
    pid=$!
    id="$(wait_for_window "$pid")" || fail "SIG$signal: no window"
    # The main loop runs: the first scene is drawn (column 10 of the background).
    expect_pixel "$id" 10 400 "10,64,0" "SIG$signal: the first scene is not shown"
    kill -s "$signal" "$pid"
    wait_for_exit "$pid" "SIG$signal: the player still runs 10 s after the signal"
    [ "$EXIT_STATUS" -eq 0 ] || fail "SIG$signal: exit $EXIT_STATUS, not 0"
    [ -e bqplayer.dmp ] && fail "SIG$signal: a crash report was written: $(cat bqplayer.dmp)"
    grep -q "Abnormal program termination" messages.log && fail "SIG$signal: a crash was logged"
done
echo "ok"
