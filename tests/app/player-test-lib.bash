# Shared by the tests/app scripts: arguments, a scratch folder, a private X server, and waiting for
# the player's window. Sourced, not run.
set -euo pipefail

PLAYER="$1"
GAME_WRITER="$2"
CLOSE_WINDOW="$3"
APP_ARGS=("$@")

fail() {
    echo "FAIL: $*" >&2
    for f in messages.log stderr.txt; do
        [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
    done
    exit 1
}

# Runs the script again under its own X server, then works in a scratch folder removed at exit.
with_display() {
    if [ -z "${BRQ_APP_XVFB:-}" ]; then
        BRQ_APP_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "${APP_ARGS[@]}"
    fi
    WORK="$(mktemp -d /tmp/brq-app-XXXXXX)"
    # A player still running when the script ends (a failed check) is ended with it: it would keep
    # the test's output open and hold the test run. One stopped by the test (SIGSTOP) is continued
    # to take the signal.
    trap 'kill $(jobs -p) 2>/dev/null || true; kill -CONT $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT
    cd "$WORK"
}

# The id of the player's window, waiting for it to appear (up to about 20 s).
wait_for_window() {
    local id=""
    for _ in $(seq 1 200); do
        id="$(xdotool search --name '^Brelloquin Player$' 2>/dev/null | head -n 1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        if ! kill -0 "$1" 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
    return 1
}

# Waits (up to about 10 s) for the player with the pid to end, then sets EXIT_STATUS to its exit
# status; fails with the message when it still runs.
wait_for_exit() {
    local pid="$1" message="$2"
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2> /dev/null; then
            EXIT_STATUS=0
            wait "$pid" || EXIT_STATUS=$?
            return 0
        fi
        sleep 0.1
    done
    fail "$message"
}

# The colour of a pixel of a screenshot as "r,g,b".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Waits (up to about 5 s) until the window's pixel (x, y) has the colour; fails with the message.
expect_pixel() {
    local id="$1" x="$2" y="$3" want="$4" message="$5" colour=""
    for _ in $(seq 1 50); do
        import -window "$id" shot.png
        colour="$(pixel shot.png "$x" "$y")"
        [ "$colour" = "$want" ] && return 0
        sleep 0.1
    done
    fail "$message: pixel ($x, $y) is $colour, not $want"
}
