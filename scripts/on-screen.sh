# SPDX-License-Identifier: GPL-3.0-or-later
# What the picture-taking scripts share; they source it with their arguments.
# Without --on-screen it builds Zoravin (in the given build folder, default
# build) and runs the calling script again on a virtual screen. With it, it
# starts Zoravin there with settings and data folders of its own, in a
# scratch folder that goes when the script ends, and defines fail and
# wait_for_window. Sets build, shots (the scratch folder) and program.

if [ "${1:-}" != "--on-screen" ]; then
    build=${1:-build}
    scripts/deps.sh screenshots
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORAVIN_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" --target zoravin zoravin_data_files
    # There is no window manager on this screen: windows have no frames and the
    # keyboard goes where xdotool puts it.
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-screen "$build"
fi

build=$2
shots=$(mktemp -d)
export XDG_RUNTIME_DIR=$shots/runtime
export XDG_CONFIG_HOME=$shots/config
export XDG_DATA_HOME=$shots/data
mkdir -m 0700 "$XDG_RUNTIME_DIR"

(cd "$build/bin" && exec ./zoravin) >"$shots/zoravin.log" 2>&1 &
program=$!
cleanup() {
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    rm -rf "$shots"
}
trap cleanup EXIT

fail() {
    echo "$(basename "$0" .sh): $*" >&2
    cat "$shots/zoravin.log" >&2
    exit 1
}

# wait_for_window NAME [COUNT]: waits until COUNT (default 1) visible windows
# are called NAME and prints their ids, oldest first.
wait_for_window() {
    local ids
    for _ in $(seq 1 100); do
        ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
        if [ "$(printf '%s\n' "$ids" | grep -c .)" -ge "${2:-1}" ]; then
            printf '%s\n' "$ids"
            return 0
        fi
        kill -0 "$program" 2>/dev/null || fail "the program ended"
        sleep 0.1
    done
    fail "no window called $1"
}
