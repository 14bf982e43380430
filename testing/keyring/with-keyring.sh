#!/bin/sh
# Runs a test program ($1 and its arguments) against a real Secret Service: a D-Bus session of its
# own with gnome-keyring's secrets component, its login keyring unlocked, in a throwaway home.
# Nothing of the desktop's own session or keyring is touched. The home goes whatever the test's
# outcome; the wrapper ends with the test's status, or by the signal that stopped it.
set -eu
scratch=
session=
caught=
starting=
trap '[ -z "$scratch" ] || rm -rf "$scratch"' EXIT

# A signal stops every process of the session (a process group of its own) before the home goes,
# so that none writes there after its removal; then the wrapper dies by the same signal. The
# group is named without "--", which Debian's POSIX shell (dash) takes for a process number.
stop() {
    trap '' HUP INT TERM
    if [ -n "$session" ]; then
        # Signalled again at each step: just after it started, the process may have no group yet, or
        # may not yet have put back the signals' own handling it took from this shell.
        tries=0
        while { kill -0 "$session" || kill -0 "-$session"; } 2>/dev/null && [ "$tries" -lt 50 ]; do
            kill -TERM "$session" 2>/dev/null || true
            kill -TERM "-$session" 2>/dev/null || true
            tries=$((tries + 1))
            sleep 0.1
        done
        kill -KILL "$session" 2>/dev/null || true
        kill -KILL "-$session" 2>/dev/null || true
        wait "$session" 2>/dev/null || true
    fi
    [ -z "$scratch" ] || rm -rf "$scratch"
    trap - EXIT "$1"
    kill -"$1" "$$"
}
. "$(dirname "$0")/../signal_steps.sh"
starting=1
scratch=$(mktemp -d)
started

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL
# Not exec'd, so that the removal above runs; in the background, so that a signal reaches the
# wrapper while the test runs.
starting=1
setsid dbus-run-session --config-file="$(dirname "$0")/session.conf" -- sh -c '
    # The daemon answers on the bus once it has unlocked (and so created) the login keyring.
    printf "ravelt-test-keyring" | gnome-keyring-daemon --foreground --unlock \
        --components=secrets >"$XDG_RUNTIME_DIR/keyring.log" 2>&1 &
    daemon=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$daemon" 2>/dev/null; then
            echo "gnome-keyring-daemon did not start:" >&2
            cat "$XDG_RUNTIME_DIR/keyring.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
    exit "$status"
' with-keyring "$@" &
session=$!
started
status=0
await_end "$session"
wait "$session" || status=$?
exit "$status"
