#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a finished build into a fresh prefix and checks the installed tree:
# the files, the desktop entry, the MIME type of layout files, the tool and the
# program run from another folder.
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
mkdir -p "$work/elsewhere" "$work/links" "$work/home" "$work/config" "$work/data-home"
# Nothing of the user's is read or written: their home, settings and data folders
# are empty folders of this test.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data-home
unset ZORAVIN_DATA_DIR
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# --- the installed files
for file in bin/zoravin bin/zoravin-cli; do
    [ -f "$prefix/$file" ] && [ -x "$prefix/$file" ] || fail "$file is not an installed program"
done
for file in share/zoravin/Values.dat share/zoravin/Persons.dat share/zoravin/Names.dat \
    share/zoravin/Summary.dat \
    share/zoravin/Zoravin.html share/applications/zoravin.desktop \
    share/metainfo/org.zoravin.Zoravin.metainfo.xml \
    share/icons/hicolor/scalable/apps/zoravin.svg share/mime/packages/zoravin.xml \
    share/icons/hicolor/scalable/mimetypes/application-x-zoravin-layout.svg; do
    [ -s "$prefix/$file" ] || fail "$file is missing or empty"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/zoravin.svg" ||
    fail "the scalable icon is not an SVG document"
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/mimetypes/application-x-zoravin-layout.svg" ||
    fail "the layout file icon is not an SVG document"
# No launcher any more: bin/zoravin is the program itself.
[ -e "$prefix/libexec/zoravin" ] && fail "the former libexec/zoravin folder is still installed"
head -c 4 "$prefix/bin/zoravin" | grep -q "ELF" || fail "bin/zoravin is not the program itself"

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
grep -qx "Exec=zoravin %F" "$desktop" ||
    fail "desktop entry's Exec does not take files: $(grep '^Exec=' "$desktop")"
grep -q "^Path=" "$desktop" && fail "the desktop entry changes the working directory"
grep -qx "MimeType=application/x-zoravin-layout;" "$desktop" ||
    fail "desktop entry's MimeType is not the layout type: $(grep '^MimeType=' "$desktop")"
appstreamcli validate --no-net "$prefix/share/metainfo/org.zoravin.Zoravin.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
grep -q "<project_license>GPL-3.0-or-later</project_license>" \
    "$prefix/share/metainfo/org.zoravin.Zoravin.metainfo.xml" ||
    fail "the metainfo does not give the licence as GPL-3.0-or-later"
grep -q "GNU General Public License" "$data/Zoravin.html" || fail "the help does not give the licence"
for word in PDF "напечатать"; do
    grep -q "$word" "$prefix/share/metainfo/org.zoravin.Zoravin.metainfo.xml" ||
        fail "the metainfo does not mention $word"
done

# --- what Debian asks of every package: the copyright notice and manual pages
copyright=$prefix/share/doc/zoravin/copyright
if [ -s "$copyright" ]; then
    head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
        fail "the copyright file is not in the machine-readable format"
    # Every paragraph's License names one that a stand-alone paragraph or the
    # field itself spells out; every field is "Name: value" or a continuation.
    awk '/^$/ { next } /^[A-Za-z-]+:/ { next } /^ / { next } { bad = 1 } END { exit bad }' \
        "$copyright" || fail "the copyright file has a line that is no field"
    grep -q "^Files: \*$" "$copyright" || fail "the copyright file covers not every file"
    [ "$(sed -n '/^Files: \*$/,/^$/s/^License: *//p' "$copyright")" = "GPL-3+" ] ||
        fail "the copyright file does not put every file under the GPL version 3 or later"
    grep -q "/usr/share/common-licenses/GPL-3" "$copyright" ||
        fail "the copyright file does not point to the licence's full text"
    for license in $(sed -n 's/^License: *//p' "$copyright" | sort -u); do
        grep -qx "License: $license" "$copyright" || fail "licence $license is not spelled out"
        [ "$(grep -A1 -x "License: $license" "$copyright" | grep -c '^ ')" -ge 1 ] ||
            fail "licence $license has no text"
    done
else
    fail "share/doc/zoravin/copyright is missing"
fi
for page in zoravin zoravin-cli; do
    file=$prefix/share/man/man1/$page.1.gz
    if ! gzip -t "$file" 2>/dev/null; then
        fail "the manual page $page(1) is not installed gzip-compressed"
        continue
    fi
    # Rendered as man renders it, with groff's warnings: none may come.
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>"$work/man-$page.err")
    [ -s "$work/man-$page.err" ] && fail "man $page warns: $(cat "$work/man-$page.err")"
    grep -q "^ *$page - " <<<"$rendered" || fail "$page(1) does not name $page: $rendered"
    whatis=$(lexgrog "$file" 2>&1)
    grep -q "$page - " <<<"$whatis" || fail "$page(1) has no whatis entry: $whatis"
done
# The tool's page documents every command and option its help names.
cli_help=$("$prefix/bin/zoravin-cli" --help)
cli_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$prefix/share/man/man1/zoravin-cli.1.gz" 2>/dev/null)
for word in $(grep -o -- '--[a-z-]*\|zoravin-cli [a-z]*' <<<"$cli_help" | sed 's/^zoravin-cli //' | sort -u); do
    grep -q -- "$word" <<<"$cli_page" || fail "zoravin-cli(1) does not mention $word"
done
for status in 0 1 2; do
    grep -q "^ *$status *$\|^ *$status  " <<<"$cli_page" || fail "zoravin-cli(1) has no exit status $status"
done

# --- the dictionaries, read by the installed tool from any folder
persons=$(cd "$work/elsewhere" && "$prefix/bin/zoravin-cli" persons 2>"$work/persons.err")
[ "$(printf '%s\n' "$persons" | grep -c .)" -eq 8 ] ||
    fail "zoravin-cli persons run elsewhere lists no eight querents: $persons"
[ -s "$work/persons.err" ] && fail "zoravin-cli persons warns: $(cat "$work/persons.err")"
built_persons=$(cd "$work/elsewhere" && "$build/bin/zoravin-cli" persons)
[ "$persons" = "$built_persons" ] || fail "the installed querent list differs from the built one"

# The same seed from the installed and from the built dictionaries gives the same
# fortune, and its texts are there (an empty Values.dat would leave them blank).
(cd "$work/elsewhere" && "$prefix/bin/zoravin-cli" new --querent 0 --name Анна --seed 7 "$work/installed.crd") ||
    fail "zoravin-cli new fails outside the installed data folder"
(cd "$work/elsewhere" && "$build/bin/zoravin-cli" new --querent 0 --name Анна --seed 7 "$work/built.crd") ||
    fail "the built zoravin-cli new fails"
cmp -s "$work/installed.crd" "$work/built.crd" ||
    fail "the fortune told from the installed dictionaries differs from the built one"
shown=$(cd "$work/elsewhere" && "$prefix/bin/zoravin-cli" show "$work/installed.crd")
first_text=$(printf '%s\n' "$shown" | awk 'previous == "Минувшее" { print; exit } { previous = $0 }')
[ -n "$first_text" ] || fail "the installed dictionaries give an empty interpretation"

# A user's own Values.dat in their data folder wins; without the installed data
# folder the tool warns and persons fails.
mkdir -p "$XDG_DATA_HOME/zoravin"
mv "$data" "$work/data-moved"
(cd "$work/elsewhere" && "$prefix/bin/zoravin-cli" persons >"$work/nodata.out" 2>"$work/nodata.err")
status=$?
[ "$status" -eq 1 ] || fail "zoravin-cli persons without Persons.dat exits $status, not 1"
grep -q "Persons.dat" "$work/nodata.err" || fail "zoravin-cli does not name the missing Persons.dat"
grep -q "$work/data-home/zoravin" "$work/nodata.err" ||
    fail "zoravin-cli does not name the folders it searched: $(cat "$work/nodata.err")"
# ZORAVIN_DATA_DIR takes the place of the installed folder.
(cd "$work/elsewhere" && ZORAVIN_DATA_DIR=$work/data-moved "$prefix/bin/zoravin-cli" persons >/dev/null) ||
    fail "zoravin-cli does not read the dictionaries from ZORAVIN_DATA_DIR"
mv "$work/data-moved" "$data"

# --- PDF, which the installed tool writes through its installed module
[ -n "$(find "$prefix" -name zoravin-pdf.so)" ] ||
    fail "the zoravin-pdf module is not installed"
(cd "$work/elsewhere" && "$prefix/bin/zoravin-cli" new --querent 0 --name Анна --seed 7 "$work/installed.pdf") ||
    fail "the installed zoravin-cli cannot write PDF"
[ "$(head -c 5 "$work/installed.pdf" 2>/dev/null)" = "%PDF-" ] ||
    fail "the installed zoravin-cli wrote no PDF document"

# --- layout files recognised by their MIME type, by name and by content
if update-mime-database "$prefix/share/mime" >"$work/mime.log" 2>&1; then
    cp "$work/installed.crd" "$work/elsewhere/renamed-layout"
    for file in "$work/installed.crd" "$work/elsewhere/renamed-layout"; do
        type=$(XDG_DATA_DIRS=$prefix/share gio info -a standard::content-type "$file" 2>&1 |
            sed -n 's/^ *standard::content-type: //p')
        [ "$type" = "application/x-zoravin-layout" ] ||
            fail "$(basename "$file") is of type '$type', not application/x-zoravin-layout"
    done
    # A file that only has the name is not taken for a layout by its content.
    printf 'not a layout\n' >"$work/elsewhere/plain"
    type=$(XDG_DATA_DIRS=$prefix/share gio info -a standard::content-type "$work/elsewhere/plain" |
        sed -n 's/^ *standard::content-type: //p')
    [ "$type" != "application/x-zoravin-layout" ] || fail "a text file is taken for a layout"
else
    cat "$work/mime.log" >&2
    fail "update-mime-database rejects the installed MIME data"
fi

# --- the installed program
[ "$(cd "$work/elsewhere" && "$prefix/bin/zoravin" --version)" = "Zoravin $(
    sed -n 's/^project(Zoravin VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" ] ||
    fail "zoravin --version: $("$prefix/bin/zoravin" --version 2>&1)"
help=$("$prefix/bin/zoravin" --help)
grep -q "Использование: zoravin" <<<"$help" || fail "zoravin --help is not the Russian usage: $help"
# The tool answers --version and -h as the program does.
[ "$("$prefix/bin/zoravin-cli" --version | head -1)" = "zoravin-cli (Zoravin) $(
    "$prefix/bin/zoravin" --version | sed 's/^Zoravin //')" ] ||
    fail "zoravin-cli --version: $("$prefix/bin/zoravin-cli" --version 2>&1)"
# Read whole before it is searched: grep -q stops at its match, and under
# pipefail the writer cut short by that would fail the check.
cli_help=$("$prefix/bin/zoravin-cli" -h)
grep -q "^Использование:" <<<"$cli_help" || fail "zoravin-cli -h is not the usage"
# Qt's own options are Qt's: «-reverse» is not «-r -e -v…», nor does
# «-stylesheet» hold «-h»; the program's own options still answer beside them.
printf 'QWidget { color: white; }\n' >"$work/dark.qss"
[ "$("$prefix/bin/zoravin" -reverse --version)" = "$("$prefix/bin/zoravin" --version)" ] ||
    fail "zoravin -reverse --version: $("$prefix/bin/zoravin" -reverse --version 2>&1)"
styled_help=$("$prefix/bin/zoravin" -stylesheet "$work/dark.qss" --help)
grep -q "Использование: zoravin" <<<"$styled_help" ||
    fail "zoravin -stylesheet FILE --help does not print the usage"
"$prefix/bin/zoravin" --no-such-option >/dev/null 2>"$work/option.err"
[ $? -eq 2 ] || fail "an unknown option does not end the program with status 2"
grep -q "неизвестный параметр" "$work/option.err" || fail "an unknown option is not reported in Russian"

settings=$XDG_CONFIG_HOME/zoravin/zoravin.conf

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
        # The program is timeout's child.
        local child
        child=$(cat "/proc/$timer/task/$timer/children" 2>/dev/null)
        child=${child%% *}
        if [ -n "$child" ] && [ "$(readlink "/proc/$child/exe")" = "$prefix/bin/zoravin" ] &&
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
# The socket it leaves behind is stale for the next start.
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

# wait_for_settings PATTERN: waits until the settings file holds PATTERN.
wait_for_settings() {
    for _ in $(seq 1 100); do
        grep -q "$1" "$settings" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# From a shell, found on PATH: the program runs where it was started.
if start_program path env PATH="$prefix/bin:$PATH" zoravin; then
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$work/elsewhere" ] || fail "started from PATH, the program runs in $cwd"
    stop_program path
fi

# Through a symbolic link elsewhere, as package managers and users make them,
# with two layout files named relative to the folder it is started in: both
# open (the recent list in the settings names them).
ln -s "$prefix/bin/zoravin" "$work/links/zoravin"
cp "$work/installed.crd" "$work/elsewhere/a.crd"
cp "$work/built.crd" "$work/elsewhere/b.crd"
if start_program files "$work/links/zoravin" a.crd b.crd; then
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$work/elsewhere" ] || fail "started through a link, the program runs in $cwd"
    wait_for_settings "$work/elsewhere/a.crd" && wait_for_settings "$work/elsewhere/b.crd" ||
        fail "zoravin a.crd b.crd does not open both files: $(cat "$settings" 2>&1)"
    # Its journal is in the user's data folder.
    for _ in $(seq 100); do
        [ -s "$XDG_DATA_HOME/zoravin/journal.sqlite" ] && break
        sleep 0.1
    done
    [ -s "$XDG_DATA_HOME/zoravin/journal.sqlite" ] ||
        fail "the installed program opened no journal: $(cat "$work/files.err")"

    # A second start hands its file to the running program and ends.
    cp "$work/installed.crd" "$work/elsewhere/c.crd"
    (cd "$work/elsewhere" && timeout 20 "$prefix/bin/zoravin" c.crd) >"$work/second.out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "the second start ends with status $status: $(cat "$work/second.out")"
    wait_for_settings "$work/elsewhere/c.crd" ||
        fail "the running program did not open the file of the second start"
    kill -0 "$pid" 2>/dev/null || fail "the running program ended when handed a file"
    stop_program files
fi

# Qt's options alone start the program, which neither prints its usage nor its
# version and ends.
if start_program qt-options "$prefix/bin/zoravin" -reverse -stylesheet "$work/dark.qss" -style fusion; then
    stop_program qt-options
    [ -s "$work/qt-options.out" ] && fail "zoravin with Qt's options prints: $(cat "$work/qt-options.out")"
fi

# After a crash the socket is stale: the next start must still come up as the
# running program rather than hand its files to nobody.
if start_program stale "$prefix/bin/zoravin"; then
    stop_program stale
fi

# Without its data folder the program still starts, and says what is missing.
mv "$data" "$work/data-moved"
if start_program nodata "$prefix/bin/zoravin"; then
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$work/elsewhere" ] || fail "without its data folder the program runs in $cwd"
    stop_program nodata
fi
mv "$work/data-moved" "$data"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed tree in $prefix checked"
