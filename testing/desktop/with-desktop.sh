#!/bin/sh
# Runs a test program ($1 and its arguments) on a desktop of its own, as a clerk's: an X server
# in memory (Xvfb, RAVELT_DESKTOP_SIZE or 1024x768) with the openbox window manager, which frames
# and places the windows; the program on Qt's X11 platform. The desktop goes whatever the test's
# outcome; the wrapper ends with the test's status. A TERM, INT or HUP, whenever it comes, stops
# the test and the desktop at once; then the wrapper dies by the same signal.
set -eu
size="${RAVELT_DESKTOP_SIZE:-1024x768}"
scratch=
server=
manager=
test=
caught=
starting=

# Ends the process $1 and, named "group" in $2, its process group; the group is named without
# "--", which Debian's POSIX shell (dash) takes for a process number. Signalled again at each
# step: just after it started, the process may have no group yet, or may not yet have put back
# the signals' own handling it took from this shell.
end_process() {
    tries=0
    while [ "$tries" -lt 50 ] && { kill -0 "$1" 2>/dev/null ||
        { [ "${2:-}" = group ] && kill -0 "-$1" 2>/dev/null; }; }; do
        kill -TERM "$1" 2>/dev/null || true
        [ "${2:-}" != group ] || kill -TERM "-$1" 2>/dev/null || true
        tries=$((tries + 1))
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    [ "${2:-}" != group ] || kill -KILL "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# The test runs as a process group of its own: whatever it started goes with it.
finish() {
    [ -z "$test" ] || end_process "$test" group
    [ -z "$manager" ] || end_process "$manager"
    [ -z "$server" ] || end_process "$server"
    [ -z "$scratch" ] || rm -rf "$scratch"
}

stop() {
    trap '' HUP INT TERM
    finish
    trap - EXIT "$1"
    kill -"$1" "$$"
}

trap finish EXIT
. "$(dirname "$0")/../signal_steps.sh"

starting=1
scratch=$(mktemp -d)
started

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

# The server writes the number of the display it took once it accepts clients. It never resets:
# a reset, when its last client leaves (the check below whether the window manager runs), drops a
# client that is connecting at that moment, the window manager among them.
starting=1
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$scratch/display" \
    >"$scratch/server.log" 2>&1 &
server=$!
started
await Xvfb "$server" "$scratch/server.log" test -s "$scratch/display"
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY

# The window manager's own settings and state stay in the scratch folder.
starting=1
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
    openbox >"$scratch/manager.log" 2>&1 &
manager=$!
started
await openbox "$manager" "$scratch/manager.log" managing

# In the background, so that a signal reaches the wrapper while the test runs.
starting=1
QT_QPA_PLATFORM=xcb setsid "$@" &
test=$!
started
status=0
await_end "$test"
wait "$test" || status=$?
test=
exit "$status"
