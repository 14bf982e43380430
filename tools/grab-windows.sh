#!/usr/bin/env bash
# Builds the tests and runs the window tests that take pictures, writing the pictures of the
# program's windows (offscreen, with fixture data) into the folder given (default: docs/grabs).
set -euo pipefail
cd "$(dirname "$0")/.."

out="$(realpath -m "${1:-docs/grabs}")"
build="${RAVELT_TEST_BUILD:-build-tests}"
jobs="${RAVELT_JOBS:-$(nproc)}"
tools/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVELT_SANITIZE=ON -DRAVELT_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
mkdir -p "$out"
# Only the tests named *Screenshot* (pictures alone, left out of CTest) or *Grab* (checks that also
# take pictures) write into the folder.
for suite in $(find "$build" -name '*_tests' -type f -perm -u+x); do
    RAVELT_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        "$suite" --gtest_filter='*Screenshot*:*Grab*' >/dev/null 2>&1 || echo "pictures failed in $suite"
done
ls "$out"
