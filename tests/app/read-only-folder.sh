#!/usr/bin/env bash
# The player started in a folder that cannot be written (a game installed read-only):
# messages.log goes to $XDG_STATE_HOME/brelloquin and says why, and no temporary folder is asked
# for beside the game.
source "$(dirname "$0")/player-test-lib.bash"
with_display

export XDG_STATE_HOME="$WORK/state"
mkdir game

# Root may write anywhere the permission bits forbid: the folder is made immutable, or, where the
# file system has no such flag, mounted read-only in a mount namespace of the player's own.
run_in_game() {
    if chattr +i game 2>/dev/null; then
        trap 'chattr -i "$WORK/game" 2>/dev/null; kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT
        (cd game && "$@")
    else
        unshare -m sh -c 'mount --make-rprivate / && mount --bind game game &&
            mount -o remount,bind,ro game && cd game && exec "$@"' sh "$@"
    fi
}

status=0
run_in_game "$PLAYER" -w nothere.xml 2> stderr.txt || status=$?
[ "$status" -eq 1 ] || fail "exit $status"
log="$XDG_STATE_HOME/brelloquin/messages.log"
[ -f "$log" ] || fail "no messages.log in $XDG_STATE_HOME/brelloquin"
grep -q "'$WORK/game/messages.log' cannot be written; messages are logged in '$log'" "$log" ||
    fail "the log does not say where it is: $(cat "$log")"
grep -q "Error loading game from file 'nothere.xml'!" "$log" || fail "no load error: $(cat "$log")"
grep -q "for temporary files could not be created" "$log" && fail "a temporary folder was asked for in the game's"
[ -z "$(ls -A game)" ] || fail "something was written beside the game: $(ls -A game)"
echo "ok"
