#!/usr/bin/env bash
# Fuzzes every target for the given number of seconds, all at once.
# Usage: fuzz.sh BUILD_DIR SECONDS
# Each target grows its own corpus under BUILD_DIR/fuzz/corpus, starting from
# the seeds in tests/fuzz/corpus, which it only reads; the input of a crash
# is written to BUILD_DIR/fuzz/crashes.  Exits 1 when any target found one.
# A crash input becomes a test once its fault is fixed: put it in
# tests/fuzz/regressions/TARGET/, which every build replays.
set -u
build=$(realpath "$1")
duration=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz
mkdir -p "$work/crashes"

declare -A max_len=([table]=16384 [run]=4096)
declare -A pids
for target in table run; do
    mkdir -p "$work/corpus/$target"
    "$build/tests/fuzz/fuzz_$target" \
        -max_total_time="$duration" -timeout=10 -max_len="${max_len[$target]}" \
        -dict="$here/$target.dict" -print_final_stats=1 \
        -artifact_prefix="$work/crashes/$target-" \
        "$work/corpus/$target" "$here/corpus/$target" >"$work/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in table run; do
    wait "${pids[$target]}"
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$target: ${runs:-?} executions in $duration s, nothing found"
    else
        failed=1
        echo "fuzz_$target: FOUND A FAULT (status $status) after ${runs:-?} executions; log $work/$target.log:"
        grep -E -A 40 'ERROR|broken promise|deadly signal|timeout|out-of-memory' "$work/$target.log" | head -60
        ls "$work/crashes"
    fi
done
exit "$failed"
