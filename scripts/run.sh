#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Zoravin and starts it with the dictionaries, card art and help it ships.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORAVIN_TESTS=OFF >/dev/null
cmake --build build
cd build/bin
exec ./zoravin "$@"
