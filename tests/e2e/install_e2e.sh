#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives a program that runs from there, finds the
# shipped alert sound under share/, and keeps its data in the user's data folder.
# Usage (under scripts/with-x): install_e2e.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_helpers.sh
source "$here/x_helpers.sh"

build=${1:?usage: install_e2e.sh BUILD-DIR}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/vantle bin/vantlectl share/applications/vantle.desktop \
    share/icons/hicolor/scalable/apps/vantle.svg share/vantle/alert.wav; do
    [ -f "$work/prefix/$f" ] || fail "$f was not installed"
done
grep -q '^Exec=vantle$' "$work/prefix/share/applications/vantle.desktop" || fail "desktop entry has no Exec"

mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

# vantlectl from the prefix writes where the program reads: the user's data folder.
mkdir -p "$work/home/.local/share/Vantle"
echo '{"rows":[{"cells":["Water the plants","","False","Daily","","08:00:00","","","",""]}]}' |
    "$work/prefix/bin/vantlectl" write "$work/home/.local/share/Vantle/reminder.dat"
"$work/prefix/bin/vantlectl" reminders | grep -q '^Water the plants	Daily	' ||
    fail "vantlectl does not read the user's data folder"

"$work/prefix/bin/vantle" >"$work/log" 2>&1 &
pid=$!
wait_for_tray_icon vantle 15 >/dev/null || fail "the installed program shows no tray icon"
click_tray_icon left vantle
wait_for_window Vantle 10 >/dev/null || fail "the installed program shows no window"
[ -z "$(ls "$work/prefix/bin" | grep -v -x -e vantle -e vantlectl)" ] || fail "data written into bin/"
[ -f "$work/home/.config/Halvik/Vantle.conf" ] || fail "settings were not written to the user's config folder"
kill "$pid"
wait_for_pid_exit "$pid" 10 || fail "vantle did not end on TERM"
pid=
echo "e2e install passed"
