#!/usr/bin/env bash
# Replays every kept finding, then fuzzes each target for a while from its seed corpus:
#   fuzz/run_fuzzers.sh <fuzz build folder> <seconds per target>
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
passed=0
failed=0
for target in deck_list cardstat ini_file kept_game_file kept_game_record games_csv instance_message; do
    program="$build/fuzz/fuzz_$target"
    clean=1
    regressions=("$here/regressions/$target"/*)
    if [ -e "${regressions[0]}" ]; then
        TMPDIR="$work" "$program" "${regressions[@]}" >"$work/$target.regressions.log" 2>&1 ||
            { echo "fuzz_$target: a kept finding fails again"; cat "$work/$target.regressions.log"; clean=0; }
    fi
    mkdir -p "$work/corpus-$target"
    cp "$here/corpus/$target"/* "$work/corpus-$target/"
    if (cd "$work" && TMPDIR="$work" "$program" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$work/$target-" "$work/corpus-$target" >"$work/$target.log" 2>&1); then
        echo "fuzz_$target: $(grep -o 'number_of_executed_units: [0-9]*' "$work/$target.log" | grep -o '[0-9]*') runs in ${seconds} s, no finding"
    else
        clean=0
        echo "fuzz_$target: FINDING"
        grep -A30 -E 'ERROR|deadly signal' "$work/$target.log" | head -60
        cp "$work/$target-"* "$here/regressions/$target/" 2>/dev/null
    fi
    if [ $clean -eq 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
