# Helpers for end-to-end tests that drive the real app on an X server.
# Source this from a bash test that runs under scripts/with-x (which provides
# DISPLAY and a trayer tray host). There is no window manager: windows are
# never activated or focused by anyone, so everything is driven by pointer
# clicks at screen coordinates (XTEST, via xdotool), and Qt's popups receive
# keys because they grab the keyboard.
#
# Every wait is a bounded poll (timeouts in seconds, default 10). Functions
# print results on stdout, complain on stderr and return non-zero on failure.
# Window ids are printed in hex, as xwininfo shows them.

XH_TIMEOUT=${XH_TIMEOUT:-10}
XH_SEP=$'\037'

# Runs "$@" every 50 ms until it succeeds or TIMEOUT seconds have passed.
xh_poll() {
    local timeout=$1 ticks=0
    shift
    local limit=$((${timeout%.*} * 20))
    until "$@"; do
        [ "$ticks" -ge "$limit" ] && return 1
        sleep 0.05
        ticks=$((ticks + 1))
    done
}

# Lists direct children of window $1 (default: root), topmost first, one per
# line: ID NAME INSTANCE CLASS W H ABS_X ABS_Y, separated by XH_SEP (a
# control character, so that empty fields survive `read`). Unnamed windows
# get an empty NAME. With -tree, lists all descendants.
xh_children() {
    local depth=-children win=-root
    if [ "${1:-}" = -tree ]; then depth=-tree; shift; fi
    [ -n "${1:-}" ] && win="-id $1"
    # shellcheck disable=SC2086
    xwininfo $win $depth 2>/dev/null | awk '
        match($0, /^ +0x[0-9a-f]+ /) {
            id = $1
            rest = substr($0, RSTART + RLENGTH)
            name = ""
            if (rest ~ /^\(has no name\): /) {
                rest = substr(rest, 16)
            } else {
                i = index(rest, "\": (")
                if (i == 0) next
                name = substr(rest, 2, i - 2)
                rest = substr(rest, i + 3)
            }
            inst = ""; cls = ""
            if (match(rest, /^\("[^"]*" "[^"]*"\)/)) {
                split(substr(rest, 3, RLENGTH - 4), p, "\" \"")
                inst = p[1]; cls = p[2]
            }
            n = split(rest, f, " +")
            geo = f[n - 1]; abs = f[n]
            split(geo, g, "[x+-]")
            sub(/^\+/, "", abs)
            split(abs, a, "+")
            printf "%s\037%s\037%s\037%s\037%s\037%s\037%s\037%s\n", id, name, inst, cls, g[1], g[2], a[1], a[2]
        }'
}

# Succeeds if window $1 is mapped and all its ancestors are (it is on screen).
window_visible() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

xh_override_redirect() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'
}

# Prints the id of a visible, ordinary top-level window whose title, or
# WM_CLASS instance or class, equals $1 exactly (case matters: the title is
# "Vantle", the class "vantle"). Menus and tooltips are not considered.
find_window() {
    local want=$1 id name inst cls rest
    while IFS=$XH_SEP read -r id name inst cls rest; do
        [ "$name" = "$want" ] || [ "$inst" = "$want" ] || [ "$cls" = "$want" ] || continue
        window_visible "$id" && ! xh_override_redirect "$id" && { echo "$id"; return 0; }
    done < <(xh_children)
    return 1
}

# wait_for_window NAME_OR_CLASS [timeout]: find_window, waiting for it.
wait_for_window() {
    local out
    if out=$(xh_poll "${2:-$XH_TIMEOUT}" find_window "$1"); then
        echo "$out"
    else
        echo "wait_for_window: no visible window '$1' after ${2:-$XH_TIMEOUT}s" >&2
        return 1
    fi
}

# wait_for_window_gone ID [timeout]: waits until window ID is not on screen.
wait_for_window_gone() {
    xh_poll "${2:-$XH_TIMEOUT}" eval "! window_visible $1" && return 0
    echo "wait_for_window_gone: $1 still visible after ${2:-$XH_TIMEOUT}s" >&2
    return 1
}

# Prints the ids of the trayer panels (normally one).
xh_tray_panels() {
    xh_children | awk -F'\037' '$3 == "panel" && $4 == "trayer" { print $1 }'
}

# tray_icon_geometry [CLASS]: prints "X Y W H" (absolute) of the first icon
# docked in the tray, or of the first one whose WM_CLASS instance or class is
# CLASS. Docked icons are grandchildren of the panel (panel > socket > icon);
# an icon counts once it is mapped and has been given a real size.
tray_icon_geometry() {
    local want=${1:-} panel id name inst cls w h x y
    for panel in $(xh_tray_panels); do
        while IFS=$XH_SEP read -r id name inst cls w h x y; do
            [ -n "$inst$cls" ] || continue
            [ -z "$want" ] || [ "$inst" = "$want" ] || [ "$cls" = "$want" ] || continue
            { [ "$w" -gt 1 ] && [ "$h" -gt 1 ] && window_visible "$id"; } || continue
            echo "$x $y $w $h"
            return 0
        done < <(xh_children -tree "$panel")
    done
    return 1
}

# wait_for_tray_icon [CLASS] [timeout]: prints the geometry once docked.
wait_for_tray_icon() {
    local out
    if out=$(xh_poll "${2:-$XH_TIMEOUT}" tray_icon_geometry "${1:-}"); then
        echo "$out"
    else
        echo "wait_for_tray_icon: no icon '${1:-}' docked after ${2:-$XH_TIMEOUT}s" >&2
        return 1
    fi
}

# click_tray_icon left|right|middle|double [CLASS]: clicks the centre of the
# docked icon. The panel is raised first: without a window manager, a window
# mapped later (say a large main window at 0,0) would otherwise be on top.
click_tray_icon() {
    local button geo x y w h panel
    case "${1:-}" in
        left) button=(click 1) ;;
        middle) button=(click 2) ;;
        right) button=(click 3) ;;
        double) button=(click --repeat 2 --delay 80 1) ;;
        *) echo "click_tray_icon: left|right|middle|double, not '${1:-}'" >&2; return 2 ;;
    esac
    geo=$(wait_for_tray_icon "${2:-}") || return 1
    read -r x y w h <<<"$geo"
    for panel in $(xh_tray_panels); do xdotool windowraise "$panel"; done
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) "${button[@]}"
}

# Prints the id of the open popup menu: the topmost visible override-redirect
# top-level that is not a tooltip. (Qt 6.4 marks its QMenu windows as
# _NET_WM_WINDOW_TYPE_NORMAL, so the type cannot tell menus apart.)
find_menu() {
    local id name inst cls w h rest
    while IFS=$XH_SEP read -r id name inst cls w h rest; do
        { [ "$cls" != trayer ] && [ "$w" -gt 1 ] && [ "$h" -gt 1 ]; } || continue
        { window_visible "$id" && xh_override_redirect "$id"; } || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _TOOLTIP && continue
        echo "$id"
        return 0
    done < <(xh_children)
    return 1
}

# wait_for_menu [timeout]: find_menu, waiting for it.
wait_for_menu() {
    local out
    if out=$(xh_poll "${1:-$XH_TIMEOUT}" find_menu); then
        echo "$out"
    else
        echo "wait_for_menu: no popup menu after ${1:-$XH_TIMEOUT}s" >&2
        return 1
    fi
}

# menu_item_centers MENU_ID: prints "X Y" (absolute) for each item of the
# menu, top to bottom, separators excluded, disabled items included.
#
# Item geometry depends on style and font, so it is read off the menu's
# pixels: in each row, count the pixels that differ from the menu background
# (the most common value). Rows of text have some; separator and frame lines
# cover most of the row but are thin; a highlighted item is a thick band of
# such rows. An item is a run of text rows (small gaps allowed, for the dots
# of i and j) or a band of covered rows at least 6 rows thick.
menu_item_centers() {
    local id=$1 info x y w h
    info=$(xwininfo -id "$id" 2>/dev/null) || { echo "menu_item_centers: no window $id" >&2; return 1; }
    x=$(awk '/Absolute upper-left X:/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $NF}' <<<"$info")
    w=$(awk '/^ +Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ +Height:/ {print $NF}' <<<"$info")
    import -window "$id" -colorspace gray -depth 8 gray:- 2>/dev/null |
        od -An -v -tu1 -w"$w" |
        awk -v X="$x" -v Y="$y" -v W="$w" -v H="$h" '
            { for (i = 1; i <= NF; i++) { px[NR - 1, i - 1] = $i; hist[$i]++ } rows = NR }
            END {
                if (rows != H) exit 1
                best = -1
                for (v in hist) if (hist[v] > best) { best = hist[v]; bg = v + 0 }
                for (r = 0; r < H; r++) {
                    n = 0
                    for (c = 2; c < W - 2; c++) { d = px[r, c] - bg; if (d > 40 || d < -40) n++ }
                    kind[r] = n == 0 ? "E" : (n > 0.6 * (W - 4) ? "L" : "T")
                }
                kind[H] = "E"
                start = -1; last = -1; lstart = -1
                for (r = 0; r <= H; r++) {
                    if (kind[r] == "T") {
                        if (start < 0 || r - last > 3) { flush(); start = r }
                        last = r
                    } else if (start >= 0 && r - last > 3) { flush() }
                    if (kind[r] == "L") { if (lstart < 0) lstart = r }
                    else if (lstart >= 0) {
                        if (r - lstart >= 6) { flush(); printf "%d %d\n", X + int(W / 2), Y + int((lstart + r - 1) / 2) }
                        lstart = -1
                    }
                }
                flush()
            }
            function flush() {
                if (start >= 0) printf "%d %d\n", X + int(W / 2), Y + int((start + last) / 2)
                start = -1; last = -1
            }'
}

# Sets XH_CENTERS to the items of menu $1 once two reads in a row agree, so
# a menu that is mapped but not yet (fully) painted is not read.
xh_menu_settled() {
    local a b
    a=$(menu_item_centers "$1") && [ -n "$a" ] || return 1
    sleep 0.05
    b=$(menu_item_centers "$1") && [ "$a" = "$b" ] || return 1
    XH_CENTERS=$a
}

# click_menu_item N [timeout]: clicks the Nth item (1-based, as counted by
# menu_item_centers) of the popup menu that is open or about to open.
# Clicking a disabled item leaves the menu open.
click_menu_item() {
    local n=$1 menu xy
    menu=$(wait_for_menu "${2:-$XH_TIMEOUT}") || return 1
    XH_CENTERS=
    xh_poll "${2:-$XH_TIMEOUT}" xh_menu_settled "$menu" || {
        echo "click_menu_item: cannot read the items of menu $menu" >&2
        return 1
    }
    xy=$(sed -n "${n}p" <<<"$XH_CENTERS")
    if [ -z "$xy" ]; then
        echo "click_menu_item: menu $menu has $(grep -c . <<<"$XH_CENTERS") items, no item $n" >&2
        return 1
    fi
    # shellcheck disable=SC2086
    xdotool mousemove $xy click 1
}

# key_menu_item N [timeout]: picks the Nth item of the open popup menu with
# the keyboard (Down N times, Return). Down skips separators and disabled
# items, so N counts enabled items only.
key_menu_item() {
    local n=$1 i keys=()
    wait_for_menu "${2:-$XH_TIMEOUT}" >/dev/null || return 1
    for ((i = 0; i < n; i++)); do keys+=(Down); done
    xdotool key --delay 30 "${keys[@]}" Return
}

# screenshot FILE: saves the whole screen (PNG if FILE ends in .png).
screenshot() {
    import -window root "$1"
}

# wait_for_pid_exit PID [timeout]: waits until PID has exited. A zombie
# counts as exited; reap it with `wait PID` to get its status.
wait_for_pid_exit() {
    xh_poll "${2:-$XH_TIMEOUT}" xh_pid_gone "$1" && return 0
    echo "wait_for_pid_exit: $1 still running after ${2:-$XH_TIMEOUT}s" >&2
    return 1
}

xh_pid_gone() {
    local state
    state=$(awk '{ sub(/^.*\) /, ""); print substr($0, 1, 1) }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}
