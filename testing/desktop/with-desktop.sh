#!/bin/sh
# Runs a test program ($1 and its arguments) on a desktop of its own, as a clerk's: an X server
# in memory (Xvfb, RAVELT_DESKTOP_SIZE or 1024x768) with the openbox window manager, which frames
# and places the windows; the program on Qt's X11 platform. The desktop goes whatever the test's
# outcome; the wrapper ends with the test's status.
set -eu
size="${RAVELT_DESKTOP_SIZE:-1024x768}"
scratch=$(mktemp -d)
server=
manager=
finish() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits until the command after the first three arguments succeeds, for 30 s at most and while
# the process $2 lives; else shows the log $3 and ends, naming $1.
await() {
    what=$1
    process=$2
    log=$3
    shift 3
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 600 ] || ! kill -0 "$process" 2>/dev/null; then
            echo "$what did not start:" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.05
    done
}

# The window manager manages the screen once it names itself on the root window.
managing() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# The server writes the number of the display it took once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" \
    >"$scratch/server.log" 2>&1 &
server=$!
await Xvfb "$server" "$scratch/server.log" test -s "$scratch/display"
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY

# The window manager's own settings and state stay in the scratch folder.
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
    openbox >"$scratch/manager.log" 2>&1 &
manager=$!
await openbox "$manager" "$scratch/manager.log" managing

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
