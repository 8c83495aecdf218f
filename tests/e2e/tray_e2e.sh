#!/usr/bin/env bash
# Vantle in a real X server with a tray host: starts hidden with a tray icon, "Open Vantle"
# shows the window, a second copy ends and brings the first one's window forward, Exit ends it,
# and two copies started at the same instant leave exactly one running.
# Usage (under scripts/with-x): tray_e2e.sh PATH-TO-VANTLE [SCREENSHOT-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_helpers.sh
source "$here/x_helpers.sh"

built=${1:?usage: tray_e2e.sh PATH-TO-VANTLE [SCREENSHOT-DIR]}
shots=${2:-}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "$shots" ] && screenshot "$shots/failure.png" || true
    exit 1
}
step() { echo "-- $*"; }

# The program's folder is its data folder; settings go to a private home.
mkdir -p "$work/bin" "$work/home"
cp "$built" "$work/bin/vantle"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

alive() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
count_alive() {
    local n=0 p
    for p in "$@"; do alive "$p" && n=$((n + 1)); done
    echo "$n"
}

step "starts hidden with a tray icon"
"$work/bin/vantle" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for_tray_icon vantle 15 >/dev/null || fail "no tray icon docked"
sleep 0.5
[ -z "$(find_window Vantle || true)" ] || fail "the main window is visible at start"
alive "$first" || fail "vantle ended on its own"

step "\"Open Vantle\" from the tray menu shows the window"
click_tray_icon right vantle
click_menu_item 1 || fail "could not pick Open Vantle"
win=$(wait_for_window Vantle 10) || fail "Open Vantle showed no window"
geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w"x"h}')
[ "$geometry" = "476x406" ] || fail "window is $geometry, not 476x406"
[ -n "$shots" ] && screenshot "$shots/main-window.png"

step "minimize to the tray hides it"
read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((wx + 455)) $((wy + 23)) click 1
wait_for_window_gone "$win" 5 || fail "minimize left the window on screen"
alive "$first" || fail "minimize ended the program"

step "a second copy ends and brings the first one forward"
start=$(date +%s%N)
"$work/bin/vantle" >"$work/second.log" 2>&1 || fail "second copy failed: $(cat "$work/second.log")"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed_ms" -lt 1500 ] || fail "second copy took ${elapsed_ms} ms to end"
wait_for_window Vantle 5 >/dev/null || fail "first copy's window was not shown"
alive "$first" || fail "the first copy ended"

step "Exit from the tray menu ends the program"
click_tray_icon right vantle
click_menu_item 4 || fail "could not pick Exit"
wait_for_pid_exit "$first" 10 || fail "Exit did not end the program"
wait "$first" || fail "vantle exited with status $?"

step "two copies started at the same instant leave exactly one"
"$work/bin/vantle" >"$work/a.log" 2>&1 &
a=$!
"$work/bin/vantle" >"$work/b.log" 2>&1 &
b=$!
pids+=("$a" "$b")
sleep 2.5
[ "$(count_alive "$a" "$b")" = 1 ] || fail "$(count_alive "$a" "$b") copies running"
wait_for_tray_icon vantle 10 >/dev/null || fail "the remaining copy has no tray icon"
survivor=$a
alive "$a" || survivor=$b
kill "$survivor"
wait_for_pid_exit "$survivor" 10 || fail "the survivor did not end on TERM"

echo "e2e tray walk passed"
