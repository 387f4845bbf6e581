#!/usr/bin/env bash
# A game whose window cannot be opened ends the start-up through the normal shutdown: exit code 1,
# the reason in messages.log, no crash and no crash report. A size that cannot be a window is
# refused with one message naming it; a window SDL cannot open (its video driver has no OpenGL)
# gives SDL's reason.
source "$(dirname "$0")/player-test-lib.bash"
with_display

# Runs the game with the extra environment; checks exit code 1 and no crash.
expect_failed_start() {
    local game="$1" status=0
    shift
    env "$@" "$PLAYER" -w game.xml 2> stderr.txt || status=$?
    [ "$status" -eq 1 ] || fail "$game: exit $status, not 1"
    [ -e bqplayer.dmp ] && fail "$game: a crash report was written: $(cat bqplayer.dmp)"
    grep -q "Abnormal program termination" messages.log && fail "$game: a crash was logged"
    grep -q "Init failed, could not load game" messages.log || fail "$game: no start-up error"
}

for size in "100000 100000" "-640 -480" "0 0" "65536 1" "16385 16384"; do
    set -- $size
    "$GAME_WRITER" game.xml "$1" "$2"
    expect_failed_start "$1 x $2"
    [ "$(grep -c "Unable to open a window of $1 x $2 pixels: each side must be 1 to 16384 pixels" messages.log)" \
        -eq 1 ] || fail "$1 x $2: the size is not named in one message"
    grep -q "problem with SDL_SetVideoMode" messages.log && fail "$1 x $2: SDL was asked"
done

"$GAME_WRITER" game.xml 640 480
expect_failed_start "no OpenGL" SDL_VIDEODRIVER=dummy
grep -q "problem with SDL_SetVideoMode: 640 x 480: ." messages.log || fail "no OpenGL: no SDL error"
grep -q "Unable to open screen surface" messages.log || fail "no OpenGL: no screen error"
echo "ok"
