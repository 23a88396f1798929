#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts weston on its headless backend, with a runtime folder, home and
# settings of this test's own, and runs the program in it on Qt's Wayland
# platform through zoravin-wayland-probe.
# Usage: wayland_test.sh PROBE PROGRAM CLI WORK_DIR
set -uo pipefail

probe=$1
program=$2
cli=$3
work=$4

missing=()
command -v weston >/dev/null || missing+=(weston)
command -v weston-screenshooter >/dev/null || missing+=("weston-screenshooter (weston)")
QT_QPA_PLATFORM=offscreen "$probe" --has-wayland-plugin >/dev/null 2>&1 ||
    missing+=("Qt's Wayland plugin (qt6-wayland)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: missing: ${missing[*]} (scripts/deps.sh test installs them)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work/runtime" "$work/home" "$work/config" "$work/data-home" "$work/output"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data-home
unset DISPLAY ZORAVIN_DATA_DIR

# A layout file for the second start to hand over.
"$cli" new --querent 4 --name Иван --seed 3 "$work/ivan.crd" >/dev/null ||
    { echo "FAIL: zoravin-cli cannot tell the fortune to hand over"; exit 1; }

# --debug lets weston-screenshooter take the picture.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=720 \
    --socket=zoravin-test --idle-time=0 --debug --log="$work/weston.log" &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/zoravin-test" ] && break
    sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/zoravin-test" ]; then
    kill "$weston_pid" 2>/dev/null
    cat "$work/weston.log"
    echo "FAIL: weston did not start"
    exit 1
fi

# In the sanitizer build: whole stacks, so that what the Wayland libraries keep
# is told apart from the program's own leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/leaks.supp:print_suppressions=0
WAYLAND_DISPLAY=zoravin-test QT_QPA_PLATFORM=wayland \
    "$probe" "$program" "$work/ivan.crd" "$work/output"
status=$?
kill "$weston_pid" 2>/dev/null
wait "$weston_pid" 2>/dev/null
echo "pictures: $work/output"
exit $status
