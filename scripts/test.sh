#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the format check, a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the fuzz targets
# over their corpora. The three builds are the presets of CMakePresets.json;
# each treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"
# Sanitizer reports come with the whole stack.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
jobs=$(nproc)

echo "== format"
scripts/check-format.sh

configure_build_test() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$jobs"
}

echo "== normal build"
configure_build_test normal

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_build_test asan

echo "== fuzz targets over their corpora"
# Fuzzing reaches far only when fast: the fuzz preset builds at -O2 -g1.
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 configure_build_test fuzz
