#!/usr/bin/env bash
# Installs a finished build into a fresh prefix and checks the installed tree.
# Usage: install_test.sh CMAKE BUILD_DIR WORK_DIR
set -uo pipefail

cmake=$1
build=$2
work=$3
prefix=$work/prefix
data=$prefix/share/zoravin
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/links"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# --- the installed files
for file in bin/zoravin bin/zoravin-cli libexec/zoravin/zoravin; do
    [ -f "$prefix/$file" ] && [ -x "$prefix/$file" ] || fail "$file is not an installed program"
done
for file in share/zoravin/Values.dat share/zoravin/Persons.dat share/zoravin/Names.dat \
    share/zoravin/Zoravin.html share/applications/zoravin.desktop \
    share/metainfo/org.zoravin.Zoravin.metainfo.xml \
    share/icons/hicolor/scalable/apps/zoravin.svg; do
    [ -s "$prefix/$file" ] || fail "$file is missing or empty"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/zoravin.svg" ||
    fail "the scalable icon is not an SVG document"

# Each PNG is as large as the theme folder it sits in says: width and height are
# the two big-endian 32-bit numbers at bytes 16..23 of the PNG header.
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/zoravin.png
    if [ ! -s "$png" ]; then
        fail "icon ${size}x${size} is missing"
        continue
    fi
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width $height" = "$size $size" ] ||
        fail "icon ${size}x${size} is ${width}x${height} pixels"
done

# --- desktop entry and metainfo
desktop=$prefix/share/applications/zoravin.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx "Exec=$prefix/bin/zoravin" "$desktop" ||
    fail "desktop entry's Exec is not the installed wrapper: $(grep '^Exec=' "$desktop")"
grep -qx "Path=$data" "$desktop" ||
    fail "desktop entry's Path is not the data folder: $(grep '^Path=' "$desktop")"
appstreamcli validate --no-net "$prefix/share/metainfo/org.zoravin.Zoravin.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"

# --- the dictionaries, read by the installed tool from the installed data folder
persons=$(cd "$data" && "$prefix/bin/zoravin-cli" persons)
[ -n "$persons" ] || fail "zoravin-cli persons lists no querents in the installed data folder"
built_persons=$(cd "$build/bin" && "$build/bin/zoravin-cli" persons)
[ "$persons" = "$built_persons" ] || fail "the installed querent list differs from the built one"

# The same seed from the installed and from the built dictionaries gives the same
# fortune, and its texts are there (an empty Values.dat would leave them blank).
(cd "$data" && "$prefix/bin/zoravin-cli" new --querent 0 --name Анна --seed 7 "$work/installed.crd") ||
    fail "zoravin-cli new fails in the installed data folder"
(cd "$build/bin" && "$build/bin/zoravin-cli" new --querent 0 --name Анна --seed 7 "$work/built.crd") ||
    fail "zoravin-cli new fails in the build folder"
cmp -s "$work/installed.crd" "$work/built.crd" ||
    fail "the fortune told from the installed dictionaries differs from the built one"
first_text=$(cd "$data" && "$prefix/bin/zoravin-cli" show "$work/installed.crd" |
    awk 'previous == "Минувшее" { print; exit } { previous = $0 }')
[ -n "$first_text" ] || fail "the installed dictionaries give an empty interpretation"

# --- PDF, which the installed tool writes through its installed module
[ -n "$(find "$prefix" -name zoravin-pdf.so)" ] ||
    fail "the zoravin-pdf module is not installed"
(cd "$data" && "$prefix/bin/zoravin-cli" new --querent 0 --name Анна --seed 7 "$work/installed.pdf") ||
    fail "the installed zoravin-cli cannot write PDF"
[ "$(head -c 5 "$work/installed.pdf" 2>/dev/null)" = "%PDF-" ] ||
    fail "the installed zoravin-cli wrote no PDF document"

# --- the installed program, started through the wrapper
#
# start_program NAME COMMAND...: starts COMMAND in $work/elsewhere under a quit
# timer and waits until Qt has loaded its platform plugin, that is the program
# has come through start-up into its QApplication. Sets $pid.
start_program() {
    local name=$1
    shift
    (cd "$work/elsewhere" && exec timeout -s TERM 60 "$@") >"$work/$name.out" 2>"$work/$name.err" &
    local timer=$!
    pid=
    for _ in $(seq 1 300); do
        # The wrapper execs the program, so timeout's child is the program itself.
        local child
        child=$(cat "/proc/$timer/task/$timer/children" 2>/dev/null)
        child=${child%% *}
        if [ -n "$child" ] && [ "$(readlink "/proc/$child/exe")" = "$prefix/libexec/zoravin/zoravin" ] &&
            grep -q libqoffscreen "/proc/$child/maps" 2>/dev/null; then
            pid=$child
            timer_pid=$timer
            return 0
        fi
        kill -0 "$timer" 2>/dev/null || break
        sleep 0.1
    done
    fail "$name: the program did not come up"
    cat "$work/$name.err" >&2
    kill -TERM "$timer" 2>/dev/null
    wait "$timer" 2>/dev/null
    return 1
}

# stop_program NAME: the program must still be running a moment after start-up;
# it is ended with SIGTERM, as a session ends it at logout. A signal ends it
# without running exit handlers, so a sanitizer build reports no leaks of the
# half-finished process; sanitizer errors during start-up abort it before this.
stop_program() {
    local name=$1
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$name: the program ended on its own"
    kill -TERM "$pid" 2>/dev/null
    wait "$timer_pid"
    local status=$?
    [ "$status" -eq 143 ] || fail "$name: the program ended with status $status, not by SIGTERM"
    if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/$name.err"; then
        fail "$name: sanitizer report"
        cat "$work/$name.err" >&2
    fi
}

# From a shell, found on PATH: the program runs in the data folder.
if start_program path env PATH="$prefix/bin:$PATH" zoravin; then
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$data" ] || fail "started from PATH, the program runs in $cwd, not in $data"
    stop_program path
fi

# Through a symbolic link elsewhere, as package managers and users make them.
ln -s "$prefix/bin/zoravin" "$work/links/zoravin"
if start_program link "$work/links/zoravin"; then
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$data" ] || fail "started through a link, the program runs in $cwd, not in $data"
    stop_program link
fi

# Without its data folder the program still starts, in the folder it was started from.
mv "$data" "$work/data-moved"
if start_program nodata "$prefix/bin/zoravin"; then
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$work/elsewhere" ] || fail "without its data folder the program runs in $cwd"
    stop_program nodata
fi
grep -q "no data folder" "$work/nodata.err" || fail "the wrapper does not say its data folder is missing"
mv "$work/data-moved" "$data"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed tree in $prefix checked"
