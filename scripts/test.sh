#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and the fuzz targets over their corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

configure_build_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== normal build"
configure_build_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORAVIN_TESTS=ON

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_build_test build-asan -DCMAKE_BUILD_TYPE=Debug -DZORAVIN_SANITIZE=ON -DZORAVIN_TESTS=ON

echo "== fuzz targets over their corpora"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Fuzzing reaches far only when fast: the targets are built at -O2 -g.
CC=clang CXX=clang++ configure_build_test build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORAVIN_FUZZ=ON -DZORAVIN_GUI=OFF -DZORAVIN_TESTS=OFF
