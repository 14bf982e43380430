#!/bin/bash
# The first run of tools/run-program.sh by an account that may not write the machine settings:
# with no sudo, or a sudo that refuses, it names the data folder, the workstation and the command
# an administrator must run, and ends with its own status; with a sudo that agrees it records and
# starts the program. Once the command is run, the script starts the program (the maintenance
# program too, named as the one that starts). The build, the packages and the set-up are
# stand-ins: a set-up that, like the real one, prints the folder and the workstation and ends
# with 3 until the folder is recorded.
# Then tools/install-deps.sh with a package missing: without sudo, or refused by it, it names the
# package and the command an administrator must run, installs nothing and ends with 3; with a sudo
# that agrees, or as root, it installs the missing package alone. Nothing is really installed:
# dpkg-query and apt-get are stand-ins.
set -euo pipefail
source_tree="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "$case: $*" >&2
    failed=1
}

# A tree with the script, no-op packages and build, and the stand-in programs.
make_tree() {
    local tree=$1 sudo_kind=$2
    mkdir -p "$tree/tools" "$tree/build/app" "$tree/bin"
    cp "$source_tree/tools/run-program.sh" "$tree/tools/"
    printf '#!/bin/sh\nexit 0\n' >"$tree/tools/install-deps.sh"
    printf '#!/bin/sh\nexit 0\n' >"$tree/bin/cmake"
    printf '#!/bin/sh\necho 1000\n' >"$tree/bin/id"
    cat >"$tree/build/app/ravelt-setup" <<'SETUP'
#!/bin/sh
recorded="$(dirname "$0")/recorded"
if [ "${1:-}" = --record ]; then
    printf '%s %s\n' "$2" "$3" >"$recorded"
    exit 0
fi
[ -e "$recorded" ] && exit 0
printf '%s\n%s\n' "/home/clerk/my data/Korvane/data" 7
exit 3
SETUP
    printf '#!/bin/sh\necho "ravelt started"\n' >"$tree/build/app/ravelt"
    printf '#!/bin/sh\necho "raveltu started"\n' >"$tree/build/app/raveltu"
    case "$sudo_kind" in
        refuses) printf '#!/bin/sh\necho "clerk is not in the sudoers file." >&2\nexit 1\n' \
            >"$tree/bin/sudo" ;;
        agrees) printf '#!/bin/sh\nexec "$@"\n' >"$tree/bin/sudo" ;;
    esac
    chmod +x "$tree/tools/"*.sh "$tree/bin/"* "$tree/build/app/"*
    # Only what the script needs: no sudo unless the case gives one.
    for tool in bash sed dirname; do
        ln -s "$(command -v "$tool")" "$tree/bin/$tool"
    done
}

run_script() {
    local tree=$1
    shift
    status=0
    output="$(cd "$tree" && PATH="$tree/bin" RAVELT_RUN_BUILD=build RAVELT_JOBS=1 \
        bash tools/run-program.sh "$@" 2>&1)" || status=$?
}

for case in "no sudo" "sudo refuses" "sudo agrees"; do
    tree="$work/${case// /-}"
    make_tree "$tree" "${case#sudo }"
    setup="$tree/build/app/ravelt-setup"
    run_script "$tree"
    if [ "$case" = "sudo agrees" ]; then
        [ "$status" -eq 0 ] || fail "ended with $status: $output"
        [[ "$output" == *"ravelt started"* ]] || fail "did not start the program: $output"
        [ "$(cat "$tree/build/app/recorded" 2>/dev/null)" = "/home/clerk/my data/Korvane/data 7" ] ||
            fail "did not record the folder and the workstation"
        continue
    fi
    [ "$status" -eq 3 ] || fail "ended with $status, not 3: $output"
    [[ "$output" == *"/home/clerk/my data/Korvane/data"* ]] || fail "no folder in: $output"
    [[ "$output" == *"workstation 7"* ]] || fail "no workstation in: $output"
    [[ "$output" == *"administrator"* ]] || fail "no word of an administrator in: $output"
    [[ "$output" != *"ravelt started"* ]] || fail "started the program unrecorded"
    [ "$(tail -n 1 <<<"$output")" = "Then run tools/run-program.sh again; ravelt starts." ] ||
        fail "it ends: $(tail -n 1 <<<"$output")"
    run_script "$tree" --maintenance
    [ "$status" -eq 3 ] || fail "the maintenance run ended with $status, not 3: $output"
    [ "$(tail -n 1 <<<"$output")" = \
        "Then run tools/run-program.sh --maintenance again; raveltu starts." ] ||
        fail "the maintenance run ends: $(tail -n 1 <<<"$output")"
    wanted="$(printf '%q ' "$setup" --record "/home/clerk/my data/Korvane/data" 7)"
    command_line="$(grep -F -- "--record" <<<"$output" | sed 's/^ *//')" || true
    [ "$command_line" = "${wanted% }" ] || fail "the command reads '$command_line'"
    # The administrator pastes the command; then the script starts the program.
    bash -c "$command_line" || fail "the printed command failed"
    run_script "$tree"
    [ "$status" -eq 0 ] || fail "after the record it ended with $status: $output"
    [[ "$output" == *"ravelt started"* ]] || fail "after the record it did not start: $output"
    run_script "$tree" --maintenance
    [[ "$output" == *"raveltu started"* ]] || fail "after the record raveltu did not start: $output"
done

# A tree with install-deps.sh, every package installed but openbox, and an apt-get that notes
# what it is asked.
make_deps_tree() {
    local tree=$1 sudo_kind=$2 uid=$3
    mkdir -p "$tree/tools" "$tree/bin"
    cp "$source_tree/tools/install-deps.sh" "$tree/tools/"
    printf '#!/bin/sh\nfor package; do :; done\n[ "$package" = openbox ] || printf "install ok installed"\n' \
        >"$tree/bin/dpkg-query"
    printf '#!/bin/sh\necho "$*" >>"%s/apt-get.log"\n' "$tree" >"$tree/bin/apt-get"
    printf '#!/bin/sh\necho %s\n' "$uid" >"$tree/bin/id"
    case "$sudo_kind" in
        refuses) printf '#!/bin/sh\necho "clerk is not in the sudoers file." >&2\nexit 1\n' \
            >"$tree/bin/sudo" ;;
        agrees) printf '#!/bin/sh\nexec "$@"\n' >"$tree/bin/sudo" ;;
    esac
    chmod +x "$tree/bin/"*
    for tool in bash grep env true; do
        ln -s "$(type -P "$tool")" "$tree/bin/$tool"
    done
}

for case in "deps, no sudo" "deps, sudo refuses" "deps, sudo agrees" "deps, as root"; do
    tree="$work/${case//[ ,]/-}"
    uid=1000
    [ "$case" = "deps, as root" ] && uid=0
    make_deps_tree "$tree" "${case#deps, sudo }" "$uid"
    status=0
    output="$(cd "$tree" && PATH="$tree/bin" bash tools/install-deps.sh 2>&1)" || status=$?
    asked="$(cat "$tree/apt-get.log" 2>/dev/null)" || true
    if [ "$case" = "deps, sudo agrees" ] || [ "$case" = "deps, as root" ]; then
        [ "$status" -eq 0 ] || fail "ended with $status: $output"
        [ "$asked" = "$(printf '%s\n' "update -qq" "install -y -qq --no-install-recommends openbox")" ] ||
            fail "apt-get was asked: $asked"
        continue
    fi
    [ "$status" -eq 3 ] || fail "ended with $status, not 3: $output"
    [ -z "$asked" ] || fail "apt-get was run: $asked"
    [[ "$output" == *"administrator"* ]] || fail "no word of an administrator in: $output"
    [[ "$output" == *"missing: openbox"* ]] || fail "the missing package is not named in: $output"
    command_line="$(grep -F -- "apt-get install" <<<"$output" | sed 's/^ *//')" || true
    [ "$command_line" = "apt-get update && apt-get install -y --no-install-recommends openbox" ] ||
        fail "the command reads '$command_line'"
done
exit "$failed"
