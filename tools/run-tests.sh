#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

build="${RAVELT_TEST_BUILD:-build-tests}"
jobs="${RAVELT_JOBS:-$(nproc)}"
# The compiler cache is shared by every checkout on the machine: paths are taken relative to the
# build folder, so a fresh clone elsewhere reuses what the developer's own build compiled.
export CCACHE_BASEDIR=/ CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=include_file_ctime,include_file_mtime
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVELT_SANITIZE=ON -DRAVELT_TESTS=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
