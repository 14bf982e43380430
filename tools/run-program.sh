#!/usr/bin/env bash
# Installs what is missing, builds the programs, creates a data folder on the first run, and
# starts ravelt (or, with --maintenance, the maintenance program raveltu).
set -euo pipefail
cd "$(dirname "$0")/.."

program=ravelt
case "${1:-}" in
    "") ;;
    --maintenance) program=raveltu ;;
    *)
        echo "usage: $0 [--maintenance]" >&2
        exit 2
        ;;
esac

tools/install-deps.sh

build="${RAVELT_RUN_BUILD:-build-release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVELT_SANITIZE=OFF -DRAVELT_TESTS=OFF
cmake --build "$build" -j "${RAVELT_JOBS:-$(nproc)}" --target ravelt ravelt-setup raveltu

# First run: no data folder in the machine settings yet. The set-up creates one in the user's
# data location (asking for the supervisor's code) and records it; when this user may not write
# the machine settings it prints the folder and the workstation, and they are recorded with sudo.
# Without sudo, or refused by it, the clerk is told what an administrator must run.
setup="$(cd "$build/app" && pwd)/ravelt-setup"
status=0
answer="$("$setup")" || status=$?
case "$status" in
    0) ;;
    3)
        folder="$(sed -n 1p <<<"$answer")"
        station="$(sed -n 2p <<<"$answer")"
        record="$(printf '%q ' "$setup" --record "$folder" "$station")"
        if [ "$(id -u)" -eq 0 ]; then
            "$setup" --record "$folder" "$station"
        elif ! command -v sudo >/dev/null 2>&1 || ! sudo "$setup" --record "$folder" "$station"; then
            printf '%s\n' \
                "The data folder $folder (workstation $station) was created, but this account" \
                "may not record it in the machine settings. An administrator of this machine must" \
                "record it by running, as root (for example with sudo):" "" \
                "    ${record% }" "" \
                "Then run $0${1:+ $1} again; $program starts." >&2
            exit 3
        fi
        ;;
    *)
        echo "The data folder was not created; $program is not started." >&2
        exit "$status"
        ;;
esac

exec "$build/app/$program"
