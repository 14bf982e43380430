#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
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

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
