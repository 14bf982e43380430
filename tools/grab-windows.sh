#!/usr/bin/env bash
# Builds the tests and runs the window tests that take pictures, writing the pictures of the
# program's windows (offscreen, with fixture data) into the folder given (default: docs/grabs),
# then the tests named *Desktop* on a desktop of 1024x768 with a window manager (Xvfb and
# openbox), which leave pictures of the whole screen ("desktop_...").
set -euo pipefail
cd "$(dirname "$0")/.."

out="$(realpath -m "${1:-docs/grabs}")"
build="${RAVELT_TEST_BUILD:-build-tests}"
jobs="${RAVELT_JOBS:-$(nproc)}"
tools/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVELT_SANITIZE=ON -DRAVELT_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
mkdir -p "$out"
# Only the tests named *Screenshot* (pictures alone, left out of CTest), *Grab* (checks that also
# take pictures) or *Desktop* (checks on a desktop, with pictures of the screen) write into the
# folder.
for suite in $(find "$build" -name '*_tests' -type f -perm -u+x); do
    RAVELT_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        "$suite" --gtest_filter='*Screenshot*:*Grab*' >/dev/null 2>&1 || echo "pictures failed in $suite"
    listed="$(QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        "$suite" --gtest_list_tests --gtest_filter='*Desktop*' 2>/dev/null || true)"
    if grep -q '^  ' <<<"$listed"; then
        RAVELT_SCREENSHOT_DIR="$out" ASAN_OPTIONS=detect_leaks=0 RAVELT_DESKTOP_SIZE=1024x768 \
            testing/desktop/with-desktop.sh "$suite" --gtest_filter='*Desktop*' >/dev/null 2>&1 ||
            echo "desktop pictures failed in $suite"
    fi
done
ls "$out"
