#!/usr/bin/env bash
# With no tray host on the desktop, Vantle starts with its window shown (never an invisible
# program), and its Exit button ends it.
# Usage (under scripts/with-x --no-tray): no_tray_e2e.sh PATH-TO-VANTLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_helpers.sh
source "$here/x_helpers.sh"

built=${1:?usage: no_tray_e2e.sh PATH-TO-VANTLE}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/home"
cp "$built" "$work/bin/vantle"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

"$work/bin/vantle" >"$work/log" 2>&1 &
pid=$!
win=$(wait_for_window Vantle 15) || fail "no window shown without a tray host"
read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
# The Exit button sits at the right end of the footer.
xdotool mousemove $((wx + 420)) $((wy + 322)) click 1
wait_for_pid_exit "$pid" 10 || fail "the Exit button did not end the program"
wait "$pid" || fail "vantle exited with status $?"
echo "e2e no-tray start passed"
