#!/bin/sh
# A test wrapper ($1: the keyring's or the desktop's) stops at once on TERM, INT and HUP, whenever
# the signal comes: once the wrapped program runs, as the wrapper starts, and just after it made
# its scratch folder. It ends within a few seconds, dying by the same signal, with no process of
# its own, nor the wrapped program, left running, and nothing left in its temporary folder.
set -eu
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "$(basename "$wrapper") $signal $when: $*" >&2
    failed=1
}

# Waits (without sleeping: the moment matters) until the folder $1 holds something, 30 s at most.
await_entry() {
    since=$(date +%s)
    while [ -z "$(ls -A "$1")" ] && [ $(($(date +%s) - since)) -lt 30 ]; do
        :
    done
}

# Waits (without sleeping) until the process $1 runs the wrapper, 30 s at most.
await_wrapper() {
    since=$(date +%s)
    until tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -q "^/bin/sh $wrapper " ||
        [ $(($(date +%s) - since)) -ge 30 ]; do
        :
    done
}

for when in running "at once" "folder made"; do
    for pair in TERM:15 INT:2 HUP:1; do
        signal=${pair%:*}
        number=${pair#*:}
        run="$work/run"
        rm -rf "$run"
        mkdir -p "$run/tmp"
        ready="$run/ready"
        mkfifo "$ready"
        # The wrapper in a session of its own, so that what it leaves running can be found. It
        # gets the signals as CTest or a terminal leaves them, not with INT ignored as a
        # background job's. The wrapped program notes its number, and tells once it runs.
        TMPDIR="$run/tmp" setsid env --default-signal "$wrapper" \
            sh -c 'echo "$$" >"$1.pid" && echo up >"$1" && exec sleep 30' wrapped "$ready" &
        started=$!
        case "$when" in
            running) read -r _ <"$ready" ;;
            # Once the wrapper runs: before, the process is the starting one here, which ignores
            # INT as a background job does.
            "at once") await_wrapper "$started" ;;
            "folder made") await_entry "$run/tmp" ;;
        esac
        since=$(date +%s)
        kill -"$signal" "$started"
        status=0
        wait "$started" || status=$?
        took=$(($(date +%s) - since))
        if [ "$status" -ne $((128 + number)) ]; then
            fail "the wrapper ended with $status, not $((128 + number))"
        fi
        # Well under the wrapped sleep's 30 s, with room for a loaded machine.
        if [ "$took" -gt 15 ]; then
            fail "the wrapper took $took s to end"
        fi
        # A process that has ended but not yet been reaped by the system is no longer running.
        left=$(ps -o pid=,stat=,comm= -s "$started" | grep -v "^ *[0-9]* *Z" || true)
        if [ -n "$left" ]; then
            fail "left running: $left"
            kill -KILL "-$started" 2>/dev/null || true
        fi
        if [ -s "$ready.pid" ] && ps -o stat= -p "$(cat "$ready.pid")" | grep -qv Z; then
            fail "the wrapped program still runs"
            kill -KILL "$(cat "$ready.pid")" 2>/dev/null || true
        fi
        if [ -n "$(ls -A "$run/tmp")" ]; then
            fail "left in its temporary folder: $(ls -A "$run/tmp")"
        fi
    done
done
exit "$failed"
