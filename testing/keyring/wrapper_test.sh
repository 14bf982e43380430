#!/bin/sh
# The keyring wrapper stops at once on TERM, INT and HUP: a wrapped sleep, signalled once the
# session is up, ends within a few seconds, the wrapper dying by the same signal, its session's
# processes and its home gone.
set -eu
wrapper="$(dirname "$0")/with-keyring.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for pair in TERM:15 INT:2 HUP:1; do
    signal=${pair%:*}
    number=${pair#*:}
    ready="$work/$signal"
    mkfifo "$ready"
    # The wrapped command tells its process and home once the session is up. The wrapper gets
    # the signals as CTest or a terminal leaves them, not with INT ignored as a background job's.
    env --default-signal "$wrapper" \
        sh -c 'printf "%s %s\n" "$$" "$HOME" >"$1" && exec sleep 30' wrapped "$ready" &
    started=$!
    read -r sleeper home <"$ready"
    since=$(date +%s)
    kill -"$signal" "$started"
    status=0
    wait "$started" || status=$?
    took=$(($(date +%s) - since))
    if [ "$status" -ne $((128 + number)) ]; then
        echo "$signal: the wrapper ended with $status, not $((128 + number))" >&2
        failed=1
    fi
    # Well under the wrapped sleep's 30 s, with room for a loaded machine.
    if [ "$took" -gt 15 ]; then
        echo "$signal: the wrapper took $took s to end" >&2
        failed=1
    fi
    if kill -0 "$sleeper" 2>/dev/null; then
        echo "$signal: the wrapped program still runs" >&2
        kill -KILL "$sleeper" 2>/dev/null || true
        failed=1
    fi
    if [ -e "$(dirname "$home")" ]; then
        echo "$signal: the home $home is still there" >&2
        rm -rf "$(dirname "$home")"
        failed=1
    fi
done
exit "$failed"
