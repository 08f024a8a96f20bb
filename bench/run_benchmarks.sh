#!/usr/bin/env bash
# Runs every benchmark of a build folder and says whether the targets are met:
#   bench/run_benchmarks.sh <build folder>
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
status=0

echo "== Deck loading and statistics look-up"
"$build/bench/zorvel_bench_library" --benchmark_repetitions=1 || status=1
echo
echo "== A 60-card deck through the window's handlers (target: under 20 ms); the Games window"
echo "   (first paint under 300 ms with 30,000 games of other computers still to read; its Matchups"
echo "   tab read and painted under 100 ms); the record's work in the background (longest_gap_ms"
echo "   under 50, result_ms under 20)"
"$build/bench/zorvel_bench_window" || status=1
echo

echo "== The start's code list (cmake/start-code.ld) against the program"
# A name the list holds that the program no longer has places nothing: once many are gone, the
# list wants writing again by tools/order_start_code.py.
list=$(dirname "$0")/../cmake/start-code.ld
listed=$(sed -n 's/^\*(\.text\(\.startup\|\.unlikely\)\{0,1\}\.\(.*\))$/\2/p' "$list" | sort -u)
present=$(comm -12 <(echo "$listed") <(nm --defined-only "$build/zorvel" | awk '{ print $3 }' | sort -u))
echo "$(echo "$present" | grep -c .) of the list's $(echo "$listed" | grep -c .) function names" \
    "are in the program (besides $(grep -c '^\*[^(]' "$list") whole files' code)"
echo

echo "== Start-up, memory and idle wake-ups against a bare Qt window"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
# The program starts from a folder of its own, with the sample statistics beside it, and a
# runtime folder of its own, so that no Zorvel already running takes its start over.
program=$(mktemp -d)
export XDG_RUNTIME_DIR=$program XDG_STATE_HOME=$program/state
cp "$build/zorvel" "$program/"
cp "$(dirname "$0")/../examples/CardStat.Dat" "$program/"
# A 60-card game kept by an earlier run, which the start brings back.
mkdir -p "$program/state/zorvel"
{
    printf 'ZORVEL GAME 1\ntotal 60\nleft 60\n'
    for list in full deck; do
        echo "$list 20 -1"
        for letter in A B C D E F G H I J K L M N O P Q R S T; do echo "3 6 Card $letter"; done
    done
    printf 'drawn 0 -1\nend\n'
} >"$program/state/zorvel/game"
# A record of 10,000 games in the user's data folder, which a start never opens.
export XDG_DATA_HOME=$program/data
mkdir -p "$program/data/zorvel"
"$build/bench/zorvel_bench_record" "$program/data/zorvel/games.sqlite3"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/zorvel_startup_bench" \
    "$program/zorvel" "$build/bench/zorvel_bench_baseline" || status=1
rm -rf "$program"
exit $status
