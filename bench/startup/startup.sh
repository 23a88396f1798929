#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the program's start-up against a minimal Qt program, as whole processes.
# Usage: startup.sh PROGRAM MINIMAL [RUNS]
# MINIMAL is the bare window (minimal_window.cpp), run as it is and maximised.
# Run in the folder of the program's dictionaries. Without a display the runs go
# to Xvfb when it is installed, otherwise to Qt's offscreen platform.
set -euo pipefail
program=$1
minimal=$2
runs=${3:-15}

if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi
# Folders of their own: the runs must neither hand over to a Zoravin the user
# is running, nor start from the user's saved window geometry, nor write to
# the user's journal.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data

# One run: wall-clock seconds and peak resident memory in kilobytes.
measure() {
    local report start end rss
    report=$(mktemp)
    # time's own clock counts in hundredths; the shell's is finer.
    start=$(date +%s%N)
    /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    local elapsed
    elapsed=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
    rm -f "$report"
    echo "$elapsed $rss"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs: "program", "bare" (a bare main window) and "bare maximised" (one the
# size of the program's frame), alternating so that all three see the same machine.
bare=("$minimal")
bare_maximised=("$minimal" --maximised)
declare -a program_time program_rss bare_time bare_rss max_time max_rss
# Warm the file cache first.
measure "$program" >/dev/null
measure "${bare[@]}" >/dev/null
for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$program"); program_time+=("$t"); program_rss+=("$m")
    read -r t m < <(measure "${bare[@]}"); bare_time+=("$t"); bare_rss+=("$m")
    read -r t m < <(measure "${bare_maximised[@]}"); max_time+=("$t"); max_rss+=("$m")
done

pt=$(printf '%s\n' "${program_time[@]}" | median)
pm=$(printf '%s\n' "${program_rss[@]}" | median)
bt=$(printf '%s\n' "${bare_time[@]}" | median)
bm=$(printf '%s\n' "${bare_rss[@]}" | median)
xt=$(printf '%s\n' "${max_time[@]}" | median)
xm=$(printf '%s\n' "${max_rss[@]}" | median)
echo "platform: ${QT_QPA_PLATFORM:-xcb}, runs: $runs, medians"
printf 'program             %6.3f s  %7d kB\n' "$pt" "$pm"
printf 'bare window         %6.3f s  %7d kB\n' "$bt" "$bm"
printf 'bare, maximised     %6.3f s  %7d kB\n' "$xt" "$xm"
awk -v pt="$pt" -v pm="$pm" -v bt="$bt" -v bm="$bm" -v xt="$xt" -v xm="$xm" 'BEGIN {
    printf "ratio to bare      %6.2f    %7.2f\n", pt / bt, pm / bm
    printf "ratio to maximised %6.2f    %7.2f   (goal: time 1.50)\n", pt / xt, pm / xm
    if (pt / xt > 1.5) { print "start-up is over its goal"; exit 1 } }'
