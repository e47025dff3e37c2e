#!/usr/bin/env bash
# Builds the sort and layout benchmarks twice with one command line, against
# the library of an earlier commit (before) and of the work tree (after),
# runs all four programs pinned to one core, and prints the ratio tables of
# both runs side by side (bench/ratios.py).
#
#   bash bench/compare.sh [commit] [core]
#
# commit: the library before (default 786a580, the last commit before the
# sort's fresh-key tuning and the inline layout pass); core: the CPU to pin
# the runs to (default 2). The JSON files stay in build/compare.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

before=${1:-786a580}
core=${2:-2}
out=build/compare
rm -rf "$out/before"
mkdir -p "$out"
git archive --prefix=before/ "$before" src | tar -x -C "$out"

# The flags of the release preset's library and benchmarks.
flags=(-std=c++23 -O3 -DNDEBUG -fno-fast-math -ffp-contract=off)
pids=()
for side in before after; do
    src=src
    [ "$side" = before ] && src=$out/before/src
    for program in draw canvas; do
        g++ "${flags[@]}" -I"$src" -Ibench/support bench/bench_$program.cpp bench/support/alloc_counters.cpp \
            "$src"/*.cpp -lbenchmark_main -lbenchmark -lpthread -o "$out/${side}_bench_$program" &
        pids+=($!)
    done
done
for pid in "${pids[@]}"; do
    wait "$pid"
done

for side in before after; do
    echo "== $side: bench_draw"
    taskset -c "$core" "$out/${side}_bench_draw" --benchmark_repetitions=5 --benchmark_min_time=0.05 \
        --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
        --benchmark_format=json >"$out/${side}_draw.json"
    echo "== $side: bench_canvas"
    taskset -c "$core" "$out/${side}_bench_canvas" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
        --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/${side}_canvas.json"
done
python3 bench/ratios.py --before "$out/before_draw.json" "$out/before_canvas.json" -- \
    "$out/after_draw.json" "$out/after_canvas.json"
