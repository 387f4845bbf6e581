#!/usr/bin/env bash
# The demo game played through the player from outside, as a person plays it: real X events for
# the mouse and the keys, screenshots of the player's window for what is shown. Every step polls
# for its outcome and ends as soon as it shows; a step fails only after a minute, so that a busy
# machine cannot fail it (the test's timeout allows every step its minute). Places and colours come
# from the layout the demo's generator writes beside the game.
source "$(dirname "$0")/player-test-lib.bash"
DEMO_DIR="$4"
BRQ_TOOL="$5"
with_display

cp "$DEMO_DIR/demo.brq" .
source "$DEMO_DIR/demo-layout.sh"

STEP_SECONDS=60
STEP=""
STEP_END=0
step() {
    STEP="$*"
    STEP_END=$((SECONDS + STEP_SECONDS))
    echo "step: $STEP"
}

# Runs the check again and again until it succeeds; fails the step when its time is up.
wait_until() {
    local what="$1"
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$STEP_END" ] || fail "$STEP: $what (last screenshot: $(last_colours))"
        kill -0 "$PID" 2>/dev/null || fail "$STEP: the player ended while waiting for: $what"
        sleep 0.1
    done
}

# The player's window: the top-level window whose _NET_WM_NAME is the player's title and whose
# _NET_WM_PID is the player's process (a name search of xdotool can miss a UTF-8 title).
find_player_window() {
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qxF '_NET_WM_NAME(UTF8_STRING) = "Brelloquin Player"' || continue
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -qxF "_NET_WM_PID(CARDINAL) = $PID" || continue
        WIN="$id"
        return 0
    done
    return 1
}

# Starts the player on the demo (extra arguments go on to it), finds and focuses its window.
start_player() {
    STEP_END=$((SECONDS + STEP_SECONDS))
    rm -f messages.log
    "$PLAYER" -w demo.brq "$@" > stdout.txt 2> stderr.txt &
    PID=$!
    WIN=""
    wait_until "the player's window" find_player_window
    xdotool windowfocus "$WIN"
}

# Waits (until the step's time is up) for the player to end and fails unless it ended with 0.
expect_exit_0() {
    local status=0
    while kill -0 "$PID" 2>/dev/null; do
        [ "$SECONDS" -lt "$STEP_END" ] || fail "$STEP: the player did not end"
        sleep 0.1
    done
    wait "$PID" || status=$?
    [ "$status" -eq 0 ] || fail "$STEP: the player ended with $status"
}

shoot() { import -window "$WIN" shot.png 2>/dev/null; }

# The colour at (x, y) of the last screenshot, as RRGGBB.
colour_at() { convert shot.png -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }

# Keeps the last screenshot of a failed run where a person can look at it.
last_colours() {
    [ -f shot.png ] || { echo "none"; return; }
    cp shot.png "${TMPDIR:-/tmp}/demo-e2e-failed.png"
    echo "kept as ${TMPDIR:-/tmp}/demo-e2e-failed.png"
}

# Two RRGGBB colours within 8 per channel.
near() {
    local i d
    for i in 0 2 4; do
        d=$((16#${1:i:2} - 16#${2:i:2}))
        [ "${d#-}" -le 8 ] || return 1
    done
}

# A new screenshot shows the colour at (x, y).
shows() { shoot && near "$(colour_at "$1" "$2")" "$3"; }
shows_not() { shoot && ! near "$(colour_at "$1" "$2")" "$3"; }

# How many pixels of the rectangle (x, y, w, h) of the last screenshot are within 8 per channel
# of the colour.
count_colour() {
    local r=$((16#${5:0:2})) g=$((16#${5:2:2})) b=$((16#${5:4:2}))
    convert shot.png -crop "${3}x${4}+${1}+${2}" +repage \
        -fx "abs(r*255-$r)<=8 && abs(g*255-$g)<=8 && abs(b*255-$b)<=8" \
        -format "%[fx:round(mean*w*h)]" info:
}
# A new screenshot has at least 20 such pixels in the rectangle (text drawn there), or none.
has_text() { shoot && [ "$(count_colour "$@")" -ge 20 ]; }
has_no_text() { shoot && [ "$(count_colour "$@")" -eq 0 ]; }

# How many pixels of the rectangle differ by more than 8 in a channel from the same rectangle of
# the picture.
count_differing() {
    convert \( shot.png -crop "${4}x${5}+${2}+${3}" +repage \) \( "$1" -crop "${4}x${5}+${2}+${3}" +repage \) \
        -compose difference -composite -fx "r>8/255 || g>8/255 || b>8/255" -format "%[fx:round(mean*w*h)]" info:
}

# The middle of a rectangle of the layout, by its name.
centre() {
    local x="${1}_X" y="${1}_Y" w="${1}_W" h="${1}_H"
    echo "$((${!x} + ${!w} / 2)) $((${!y} + ${!h} / 2))"
}

# After a click the pointer waits in the top left corner, where it hides no probe, at one of two
# places in turn. The player takes one button event a frame (the last one of the frame), so a
# click followed by another waits until the first was taken: most steps wait for what the click
# shows; a click that shows nothing waits until a frame draws the arrow cursor at the new place
# and not at the old, as that frame has taken the click.
PARK_PLACES=("4 4" "24 4")
PARK=0
arrow_at() { near "$(colour_at $(($1 + CURSOR_FILL_X)) $(($2 + CURSOR_FILL_Y)))" "$CURSOR_FILL_RGB"; }
pointer_parked() {
    shoot && arrow_at ${PARK_PLACES[$PARK]} && ! arrow_at ${PARK_PLACES[$((1 - PARK))]}
}

# A left click at (x, y) of the window; the pointer is there first, as when a person clicks.
# With "taken" it returns once a frame has taken the click.
click_at() {
    xdotool mousemove --sync --window "$WIN" "$1" "$2"
    xdotool click 1
    PARK=$((1 - PARK))
    xdotool mousemove --sync --window "$WIN" ${PARK_PLACES[$PARK]}
    [ "${3:-}" != taken ] || wait_until "the click taken (the arrow drawn where the pointer went)" pointer_parked
}
click_on() { click_at $(centre "$1") "${2:-}"; }
press() { xdotool key "$1"; }

# A command chosen in the command bar.
choose() {
    local probe_x="${1}_CHOSEN_PROBE_X" probe_y="${1}_CHOSEN_PROBE_Y" colour="${1}_CHOSEN_PROBE_RGB"
    click_on "${1}_BUTTON"
    wait_until "${1,,} chosen" shows "${!probe_x}" "${!probe_y}" "${!colour}"
}

# The pixels of the action text above the command bar.
action_text_pixels() { count_colour "$ACTION_TEXT_X" "$ACTION_TEXT_Y" "$ACTION_TEXT_W" "$ACTION_TEXT_H" "$ACTION_TEXT_RGB"; }
action_text_longer_than() { shoot && [ "$(action_text_pixels)" -gt "$1" ]; }

# The background picture of the Garden, as the game names it in demo.brq.
garden_picture() {
    local last document entry
    last="$("$BRQ_TOOL" list demo.brq | tail -n 1 | cut -f1)"
    "$BRQ_TOOL" extract demo.brq "$last" document.xml > /dev/null
    entry="$(grep -o 'garden\.png#[^"<]*' document.xml | head -n 1)"
    [ -n "$entry" ] || fail "no garden picture named in the game document"
    "$BRQ_TOOL" picture --container demo.brq "$entry" garden.png > /dev/null || fail "the garden picture could not be read"
}
garden_picture

# The sparkles: pixels above the chest that differ from the Garden's picture there.
sparkles_shown() {
    shoot && [ "$(count_differing garden.png "$SPARKLE_BOX_X" "$SPARKLE_BOX_Y" "$SPARKLE_BOX_W" \
        $((CHEST_Y - SPARKLE_BOX_Y)))" -ge 20 ]
}

step "1: the Garden at the start"
start_player
wait_until "the Garden's background" shows "$GARDEN_PROBE_X" "$GARDEN_PROBE_Y" "$GARDEN_PROBE_RGB"
wait_until "the character at its start point" shows "$HERO_START_PROBE_X" "$HERO_START_PROBE_Y" "$HERO_START_PROBE_RGB"
wait_until "the first inventory slot empty" shows "$SLOT1_PROBE_X" "$SLOT1_PROBE_Y" "$SLOT1_PROBE_RGB"
wait_until "the chest's sparkles" sparkles_shown

step "2: a walk to the far floor point"
click_at "$FAR_POINT_X" "$FAR_POINT_Y"
wait_until "the character at the far point" shows "$FAR_BODY_PROBE_X" "$FAR_BODY_PROBE_Y" "$FAR_BODY_PROBE_RGB"
wait_until "background where a full-size head would be" shows "$FAR_HEAD_PROBE_X" "$FAR_HEAD_PROBE_Y" "$FAR_HEAD_PROBE_RGB"
wait_until "no character at the start point" shows_not "$HERO_START_PROBE_X" "$HERO_START_PROBE_Y" "$HERO_START_PROBE_RGB"

step "3: looking at the door"
choose LOOK
click_on DOOR
wait_until "the door's text" has_text "$LOOK_TEXT_AREA_X" "$LOOK_TEXT_AREA_Y" "$LOOK_TEXT_AREA_W" "$LOOK_TEXT_AREA_H" "$LOOK_TEXT_AREA_RGB"
wait_until "the text gone after its time" has_no_text "$LOOK_TEXT_AREA_X" "$LOOK_TEXT_AREA_Y" "$LOOK_TEXT_AREA_W" "$LOOK_TEXT_AREA_H" "$LOOK_TEXT_AREA_RGB"

step "4: taking the key"
choose TAKE
click_on KEY
wait_until "the key gone from the grass" shows "$KEY_PROBE_X" "$KEY_PROBE_Y" "$KEY_PROBE_RGB"
wait_until "the key in the first slot" shows "$SLOT1_PROBE_X" "$SLOT1_PROBE_Y" "$KEY_RGB"

step "5: using the well"
choose USE
click_on WELL
wait_until "the flower" shows "$FLOWER_PROBE_X" "$FLOWER_PROBE_Y" "$FLOWER_PROBE_RGB"

step "6: the key used on the door, then through the door"
choose USE
shoot
use_alone=$(action_text_pixels)
click_on SLOT1
wait_until "the key in the action text (\"Use Key with\")" action_text_longer_than $((use_alone + 20))
click_on DOOR
wait_until "the open door" shows $(centre OPEN_DOOR) "$OPEN_DOOR_RGB"
click_on OPEN_DOOR
# In the Hall the player is stopped (SIGSTOP) for each screenshot, which then shows the last frame
# it drew, and it draws only in the short whiles it runs between screenshots. Escape is pressed
# while it is stopped, on the first sight of the running cutscene: whatever the screenshot takes,
# the Escape is the first thing its next pass takes.
shoot_stopped() {
    local status=0
    kill -STOP "$PID"
    shoot || status=$?
    kill -CONT "$PID"
    return "$status"
}
bar_hidden() { near "$(colour_at "$HALL_BAR_PROBE_X" "$HALL_BAR_PROBE_Y")" "$HALL_BAR_PROBE_RGB"; }
escape_in_cutscene() {
    local caught=1
    kill -STOP "$PID"
    if shoot && near "$(colour_at "$HALL_PROBE_X" "$HALL_PROBE_Y")" "$HALL_PROBE_RGB" && bar_hidden; then
        press Escape
        caught=0
    fi
    kill -CONT "$PID"
    return "$caught"
}
wait_until "the Hall with the command bar hidden by the cutscene" escape_in_cutscene
# Run to its end, the cutscene shows its line over the Hall (200 ms a character, 3.6 s) while the
# character walks to the target, then a pause of 10 s with the character there, no text and the
# command bar still hidden, and only then the command bar again. Escape skips it at once: from
# the walk or the line straight to the command bar, the character at the target and no text. So
# no screenshot, from the one Escape was pressed on until the command bar is back, may show the
# pause. Run on, the cutscene would draw its pause before one of the stops and leave it on the
# screen for that stop's screenshot, unless a single stop lasted the 10 s. The screenshots are
# looked at afterwards, all but the command bar.
cp shot.png skip-0.png
shots=(skip-0.png)
shot_until_bar_back() {
    shoot_stopped || return 1
    cp shot.png "skip-${#shots[@]}.png"
    shots+=("skip-${#shots[@]}.png")
    ! bar_hidden
}
wait_until "the command bar back" shot_until_bar_back
at_target_without_text() {
    near "$(colour_at "$CUTSCENE_PROBE_X" "$CUTSCENE_PROBE_Y")" "$CUTSCENE_PROBE_RGB" &&
        [ "$(count_colour "$CUTSCENE_TEXT_AREA_X" "$CUTSCENE_TEXT_AREA_Y" "$CUTSCENE_TEXT_AREA_W" "$CUTSCENE_TEXT_AREA_H" "$CUTSCENE_TEXT_AREA_RGB")" -eq 0 ]
}
for shot in "${shots[@]::${#shots[@]}-1}"; do
    cp "$shot" shot.png
    ! at_target_without_text ||
        fail "$STEP: $shot of ${#shots[@]} screenshots shows the cutscene's pause: Escape did not skip it ($(last_colours))"
done
wait_until "the character at the cutscene's target, no text" eval 'shoot && at_target_without_text'

step "7: the dialog with the keeper"
choose USE
click_at "$KEEPER_PROBE_X" "$KEEPER_PROBE_Y"
wait_until "the choices" has_text "$DIALOG_AREA_X" "$DIALOG_AREA_Y" "$DIALOG_AREA_W" "$DIALOG_AREA_H" FFFFFF
click_at "$CHOICE2_X" "$CHOICE2_Y"
wait_until "the answer" has_text "$ANSWER_TEXT_AREA_X" "$ANSWER_TEXT_AREA_Y" "$ANSWER_TEXT_AREA_W" "$ANSWER_TEXT_AREA_H" "$ANSWER_TEXT_AREA_RGB"
wait_until "the lit lamp" shows "$LAMP_PROBE_X" "$LAMP_PROBE_Y" "$LAMP_PROBE_RGB"

step "8: saving in the menu"
press m
wait_until "the menu" shows "$MENU_PROBE_X" "$MENU_PROBE_Y" "$MENU_PROBE_RGB"
click_on SAVE_AREA taken
click_on SAVE_BUTTON
wait_until "savegames/savegame00.dat" test -s savegames/savegame00.dat
# The savegame is written whole or not at all; its entries: the game, then the area's picture.
entries="$("$BRQ_TOOL" list --kind g savegames/savegame00.dat | tail -n +2 | wc -l)"
[ "$entries" -eq 2 ] || fail "$STEP: the savegame has $entries entries, not 2"
"$BRQ_TOOL" extract --kind g savegames/savegame00.dat 1 thumbnail.png > /dev/null || fail "$STEP: no picture entry"
[ "$(identify -format '%m %wx%h' thumbnail.png)" = "PNG ${SAVE_AREA_W}x${SAVE_AREA_H}" ] ||
    fail "$STEP: the picture entry is $(identify -format '%m %wx%h' thumbnail.png)"
near "$(convert thumbnail.png -format "%[hex:p{$THUMBNAIL_PROBE_X,$THUMBNAIL_PROBE_Y}]" info: | cut -c1-6)" "$THUMBNAIL_PROBE_RGB" ||
    fail "$STEP: the picture does not show the Hall at its probe"
click_on BACK_BUTTON
wait_until "the Hall again" shows "$HALL_PROBE_X" "$HALL_PROBE_Y" "$HALL_PROBE_RGB"

step "9: Q quits"
press q
expect_exit_0
! grep -Eiq 'warning|error' messages.log || fail "$STEP: messages.log reports: $(cat messages.log)"

step "10: the savegame restored at start"
start_player -s 0
wait_until "the Hall" shows "$HALL_PROBE_X" "$HALL_PROBE_Y" "$HALL_PROBE_RGB"
wait_until "the key in the first slot" shows "$SLOT1_PROBE_X" "$SLOT1_PROBE_Y" "$KEY_RGB"
wait_until "the lit lamp" shows "$LAMP_PROBE_X" "$LAMP_PROBE_Y" "$LAMP_PROBE_RGB"
press q
expect_exit_0
! grep -Eiq 'warning|error' messages.log || fail "$STEP: messages.log reports: $(cat messages.log)"

step "11: a missing savegame starts a new game"
start_player -s 7
wait_until "the Garden" shows "$GARDEN_PROBE_X" "$GARDEN_PROBE_Y" "$GARDEN_PROBE_RGB"
wait_until "the character at its start point" shows "$HERO_START_PROBE_X" "$HERO_START_PROBE_Y" "$HERO_START_PROBE_RGB"
grep -q "The savegame file '.*savegame07.dat' does not exist" messages.log ||
    fail "$STEP: no missing-savegame warning in messages.log"
# Closed as a window manager's close button closes it.
"$CLOSE_WINDOW" "$WIN"
expect_exit_0
echo "ok"
