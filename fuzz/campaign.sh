#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A fuzzing campaign: runs every fuzz target in turn for MINUTES minutes each,
# one worker at the lowest priority, with its libFuzzer dictionary, and merges
# the new inputs that reach further (minimised by libFuzzer's merge) into the
# corpora kept in fuzz/corpus/. CI only runs those corpora.
#
#   fuzz/campaign.sh MINUTES [TARGET...]
#
# TARGET is a name such as layout_file or values (all of them by default).
# BUILD_DIR (default build-fuzz) holds the targets, built as scripts/test.sh
# builds them. RUNS=N ends a target after N executions if that comes first.
# Logs, new inputs and anything found go to BUILD_DIR/campaign/. The exit status
# is 1 when any target found a crash, a leak, a timeout or undefined behaviour.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ || $1 -eq 0 ]]; then
    echo "usage: fuzz/campaign.sh MINUTES [TARGET...]" >&2
    exit 2
fi
minutes=$1
shift
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=(layout_file layout_pipeline values persons names template summary journal_file)
fi
build=${BUILD_DIR:-build-fuzz}
runs=${RUNS:--1}
work=$build/campaign
mkdir -p "$work"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

corpus_of() {
    case $1 in
        layout_pipeline) echo layout_file ;;
        *) echo "$1" ;;
    esac
}
dict_of() {
    case $1 in
        layout_file | layout_pipeline) echo fuzz/layout_file.dict ;;
        *) echo fuzz/dictionary.dict ;;
    esac
}

found=0
printf '%-16s %12s %9s %7s %7s %6s %9s\n' target execs exec/s cov ft added findings
for target in "${targets[@]}"; do
    binary=$build/bin/fuzz_$target
    if [[ ! -x $binary ]]; then
        echo "no $binary: build with -DZORAVIN_FUZZ=ON first" >&2
        exit 2
    fi
    corpus=fuzz/corpus/$(corpus_of "$target")
    fresh=$work/$target.new
    rm -rf "$fresh" && mkdir -p "$fresh"
    log=$work/$target.log
    # The fresh folder comes first: libFuzzer writes new inputs there only, and
    # the repository's corpus is changed by the merge alone.
    nice -n 19 "$binary" -dict="$(dict_of "$target")" -max_total_time=$((minutes * 60)) \
        -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$target-" "$fresh" "$corpus" >"$log" 2>&1 || true

    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    findings=$(find "$work" -maxdepth 1 -name "$target-*" -newer "$fresh" | wc -l)
    if grep -q 'ERROR: libFuzzer\|runtime error:\|ERROR: AddressSanitizer' "$log"; then
        findings=$((findings > 0 ? findings : 1))
    fi
    before=$(find "$corpus" -type f | wc -l)
    nice -n 19 "$binary" -merge=1 "$corpus" "$fresh" >"$work/$target.merge.log" 2>&1
    added=$(($(find "$corpus" -type f | wc -l) - before))
    printf '%-16s %12s %9s %7s %7s %6s %9s\n' "$target" "${execs:-?}" "${speed:-?}" \
        "${cov:-?}" "${ft:-?}" "$added" "$findings"
    if [[ $findings -gt 0 ]]; then
        found=1
        echo "  see $log and $work/$target-*" >&2
    fi
done
exit $found
