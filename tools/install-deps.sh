#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing. An account
# that may not install them (no sudo, or refused by it) is told which packages an administrator
# must install and the command to run, and the script ends with 3.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libsqlite3-dev
          libgtest-dev libbenchmark-dev libssl-dev libzip-dev zlib1g-dev
          fonts-dejavu-core libxml2-utils ccache unzip
          poppler-utils qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus
          xvfb openbox x11-utils xdotool)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ] && { ! command -v sudo >/dev/null 2>&1 || ! sudo true; }; then
    printf '%s\n' \
        "These packages are missing: ${missing[*]}" \
        "This account may not install them. An administrator of this machine must install them" \
        "by running, as root (for example with sudo):" "" \
        "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" "" \
        "Then run the command again." >&2
    exit 3
fi

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
