#!/usr/bin/env bash
# One walk through Vantle in a real X server with a tray host, as a user would take it: it starts
# hidden in the tray, the tray icon opens the window, a reminder is added through the wizard with
# keyboard and mouse and shows in the list and in reminder.dat, a note is added on the Notes page
# and lands in notes.dat, Exit in the tray menu ends it, and a second start brings the note back.
# Usage (under scripts/with-x): walk_e2e.sh PATH-TO-VANTLE PATH-TO-VANTLECTL [SCREENSHOT-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_helpers.sh
source "$here/x_helpers.sh"

built=${1:?usage: walk_e2e.sh PATH-TO-VANTLE PATH-TO-VANTLECTL [SCREENSHOT-DIR]}
ctl=${2:?usage: walk_e2e.sh PATH-TO-VANTLE PATH-TO-VANTLECTL [SCREENSHOT-DIR]}
shots=${3:-}
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$shots" ]; then screenshot "$shots/walk-failure.png" || true; fi
    [ -s "$work/vantle.log" ] && sed 's/^/  vantle: /' "$work/vantle.log" >&2
    exit 1
}
step() { echo "-- $*"; }

# The program's folder is its data folder; settings go to a private home.
mkdir -p "$work/bin" "$work/home"
cp "$built" "$work/bin/vantle"
data=$work/bin
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

# --- helpers ------------------------------------------------------------------------------

# Ids of the program's visible top-level windows: the main window, dialogs, message boxes.
program_windows() {
    local id name inst cls rest
    while IFS=$XH_SEP read -r id name inst cls rest; do
        [ "$inst" = vantle ] || [ "$cls" = Vantle ] || continue
        window_visible "$id" && ! xh_override_redirect "$id" && echo "$id"
    done < <(xh_children)
    return 0
}

# only_windows ID...: the program shows exactly these windows (no message box came up).
only_windows() {
    local got want
    got=$(program_windows | sort)
    want=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
    [ "$got" = "$want" ] || fail "the program shows windows [$(tr '\n' ' ' <<<"$got")], expected" \
        "[$(tr '\n' ' ' <<<"$want")]: $(for id in $got; do xprop -id "$id" WM_NAME; done)"
}

# Prints the id of the topmost visible top-level window whose title contains $1.
window_titled() {
    local id name rest
    while IFS=$XH_SEP read -r id name rest; do
        [[ $name == *"$1"* ]] || continue
        window_visible "$id" && ! xh_override_redirect "$id" && { echo "$id"; return 0; }
    done < <(xh_children)
    return 1
}

has_focus() { [ "$(printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null)")" = "$1" ]; }

# wait_for_dialog TITLE-PART: the dialog is up and has the keyboard, so typing goes into it.
wait_for_dialog() {
    local id
    id=$(xh_poll 10 window_titled "$1") || fail "no window titled '$1' appeared"
    xh_poll 5 has_focus "$id" || fail "'$1' did not get the keyboard"
    echo "$id"
}

origin() {
    xwininfo -id "$1" |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}

# click WIN X Y: clicks at X,Y inside window WIN.
click() {
    local x y
    read -r x y < <(origin "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# import can wait for ever on a window that went away: the timeouts keep a failing walk short.
frame_sum() { timeout 5 import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

changed_and_still() {
    local a b
    a=$(frame_sum "$1")
    [ "$a" != "$2" ] || return 1
    sleep 0.05
    b=$(frame_sum "$1")
    [ "$a" = "$b" ]
}

# act WIN WHAT COMMAND...: runs COMMAND (a click or keys) and waits until window WIN has been
# repainted after it, so the next step meets the page COMMAND led to.
act() {
    local win=$1 what=$2 before
    shift 2
    before=$(frame_sum "$win")
    "$@"
    xh_poll 5 changed_and_still "$win" "$before" || fail "$what changed nothing on screen"
}

# pixels WIN X Y W H MAX: how many pixels of the rectangle (inside WIN) have a grey level <= MAX.
pixels() {
    local win=$1 width
    width=$(xwininfo -id "$win" | awk '/^ +Width:/ {print $NF}')
    timeout 5 import -window "$win" -colorspace gray -depth 8 gray:- 2>/dev/null | od -An -v -tu1 -w"$width" |
        awk -v X="$2" -v Y="$3" -v W="$4" -v H="$5" -v M="$6" '
            NR - 1 >= Y && NR - 1 < Y + H { for (i = X + 1; i <= X + W && i <= NF; i++) if ($i <= M) n++ }
            END { print n + 0 }'
}

# The main window's list (inside its frame, under its header) and the button row under it. The
# list is white when empty; a listed row, selected or not, puts text or a highlight in it. A
# disabled button's caption is light grey, an enabled one's dark.
list_ink() { pixels "$1" 10 78 456 188 200; }
listed() { [ "$(list_ink "$main")" -gt 0 ]; }
button_ink() { pixels "$1" 8 270 460 30 100; }

# Section buttons in the main window's header.
events_x=317
notes_x=399

# With no window manager the keyboard goes back to no window when a dialog closes; a click on the
# main window (on the status line, which does nothing) gives it back, as a user would.
refocus_main() {
    click "$main" 100 322
    xh_poll 5 has_focus "$main" || fail "a click did not give the main window the keyboard"
}

exit_from_tray() {
    click_tray_icon right vantle || fail "no tray icon to right-click"
    click_menu_item 4 || fail "could not pick Exit in the tray menu"
    wait_for_pid_exit "$pid" 10 || fail "Exit did not end the program"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 0 ] || fail "vantle exited with status $status"
}

start_hidden() {
    "$work/bin/vantle" >>"$work/vantle.log" 2>&1 &
    pid=$!
    wait_for_tray_icon vantle 15 >/dev/null || fail "no tray icon docked"
    only_windows # nothing on screen: no window, no message box
}

open_from_tray() {
    click_tray_icon left vantle
    main=$(wait_for_window Vantle 10) || fail "clicking the tray icon showed no window"
    xh_poll 5 has_focus "$main" || fail "the window opened from the tray did not get the keyboard"
    only_windows "$main"
}

# --- the walk -----------------------------------------------------------------------------

step "starts hidden, with a tray icon"
start_hidden

step "the tray icon opens the window"
open_from_tray

step "the Events page starts empty"
act "$main" "the Events button" click "$main" "$events_x" 25
[ "$(list_ink "$main")" = 0 ] || fail "the Events list is not empty at start"
buttons_before=$(button_ink "$main")
[ "$buttons_before" -gt 0 ] || fail "no enabled button under the Events list"

step "a reminder through the wizard, by keyboard and mouse"
click "$main" 40 286 # "Add Reminder", first under the list
wizard=$(wait_for_dialog "New Reminder Wizard")
act "$wizard" "typing the description" xdotool type --delay 10 "Water the plants"
act "$wizard" "Enter on the description" xdotool key Return
act "$wizard" "typing the message" xdotool type --delay 10 "Kitchen and balcony"
act "$wizard" "Alt+N on the message" xdotool key alt+n
act "$wizard" "clicking Daily" click "$wizard" 50 75
act "$wizard" "Enter on the frequency" xdotool key Return
act "$wizard" "Up on the time's hour" xdotool key Up
act "$wizard" "Enter on the time" xdotool key Return
xdotool key Return # Finish
wait_for_window_gone "$wizard" 5 || fail "Finish did not close the wizard"
only_windows "$main"
refocus_main

step "the reminder is in reminder.dat and listed"
dump=$("$ctl" dump "$data/reminder.dat") || fail "no readable reminder.dat"
grep -qF '"cells":["Water the plants","Kitchen and balcony","True","Daily","","01:00:00","","","",""]' \
    <<<"$dump" || fail "reminder.dat does not hold the new reminder: $dump"
[ "$(grep -o '"cells"' <<<"$dump" | wc -l)" = 1 ] || fail "reminder.dat holds more than one row: $dump"
xh_poll 5 listed || fail "the new reminder is not listed"
buttons_after=$(button_ink "$main")
# Edit Reminder and Delete Reminder came alive beside Add Reminder: their captions are dark now.
[ $((buttons_after * 10)) -gt $((buttons_before * 25)) ] ||
    fail "Edit and Delete Reminder did not become enabled ($buttons_before -> $buttons_after dark pixels)"

step "a note on the Notes page, in notes.dat"
act "$main" "Alt+N (the Notes section)" xdotool key alt+n
[ "$(list_ink "$main")" = 0 ] || fail "the Notes list is not empty at start"
buttons_before=$(button_ink "$main")
xdotool key alt+a # "&Add Note"
note=$(wait_for_dialog "Vantle - Note")
act "$note" "typing the description" xdotool type --delay 10 "Shopping list"
xdotool key Tab
act "$note" "typing the note" xdotool type --delay 10 "Milk"
xdotool key Return
act "$note" "typing the note's second line" xdotool type --delay 10 "Bread"
xdotool key Tab Return # Tab leaves the note for OK
wait_for_window_gone "$note" 5 || fail "OK did not close the note dialog"
only_windows "$main"
dump=$("$ctl" dump "$data/notes.dat") || fail "no readable notes.dat"
grep -qF '"cells":["Shopping list","Milk\r\nBread"]' <<<"$dump" ||
    fail "notes.dat does not hold the note: $dump"
[ "$(grep -o '"cells"' <<<"$dump" | wc -l)" = 1 ] || fail "notes.dat holds more than one row: $dump"
xh_poll 5 listed || fail "the new note is not listed"
buttons_after=$(button_ink "$main")
[ $((buttons_after * 10)) -gt $((buttons_before * 25)) ] ||
    fail "Edit and Delete Note did not become enabled ($buttons_before -> $buttons_after dark pixels)"
notes_sum=$(md5sum <"$data/notes.dat")
[ -n "$shots" ] && screenshot "$shots/walk-note-added.png"

step "Exit from the tray menu ends it"
exit_from_tray

step "started again, the note is still there"
start_hidden
[ "$(md5sum <"$data/notes.dat")" = "$notes_sum" ] || fail "notes.dat changed across the restart"
open_from_tray
act "$main" "the Notes button" click "$main" "$notes_x" 25
xh_poll 5 listed || fail "the note is not listed after the restart"
only_windows "$main"
exit_from_tray
[ "$(md5sum <"$data/notes.dat")" = "$notes_sum" ] || fail "notes.dat changed on the way out"

echo "e2e walk passed"
