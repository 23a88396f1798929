#!/usr/bin/env bash
# Times the program's start-up against a minimal Qt program, as whole processes.
# Usage: startup.sh PROGRAM MINIMAL [RUNS]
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
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    chmod 0700 "$XDG_RUNTIME_DIR"
fi

# One run: wall-clock seconds and peak resident memory in kilobytes.
measure() {
    local report start end rss
    report=$(mktemp)
    # time's own clock counts in hundredths; the shell's is finer.
    start=$(date +%s%N)
    /usr/bin/time -v -o "$report" "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    local elapsed
    elapsed=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
    rm -f "$report"
    echo "$elapsed $rss"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -a program_time program_rss minimal_time minimal_rss
# Warm the file cache first, then alternate the two so that both see the same machine.
measure "$program" >/dev/null
measure "$minimal" >/dev/null
for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$program"); program_time+=("$t"); program_rss+=("$m")
    read -r t m < <(measure "$minimal"); minimal_time+=("$t"); minimal_rss+=("$m")
done

pt=$(printf '%s\n' "${program_time[@]}" | median)
pm=$(printf '%s\n' "${program_rss[@]}" | median)
mt=$(printf '%s\n' "${minimal_time[@]}" | median)
mm=$(printf '%s\n' "${minimal_rss[@]}" | median)
echo "platform: ${QT_QPA_PLATFORM:-xcb}, runs: $runs, medians"
printf 'program        %6.3f s  %7d kB\n' "$pt" "$pm"
printf 'minimal Qt     %6.3f s  %7d kB\n' "$mt" "$mm"
awk -v pt="$pt" -v mt="$mt" -v pm="$pm" -v mm="$mm" 'BEGIN {
    printf "ratio          %6.2f    %7.2f   (goal: at most 1.30 each)\n", pt / mt, pm / mm }'
