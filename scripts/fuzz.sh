#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-19, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs all of them side by side for the given
# number of seconds each (default 60), each over a scratch copy of its seed
# corpus in fuzz/corpus/ (the repository is never written). Exits non-zero on
# any finding: a crash, a sanitizer report or a disagreement between the
# library and its reference model; the input that caused it is kept and its
# path printed.
#
# Environment: ZELVO_UI_FUZZ_BUILD_DIR, the build directory (default
# build/fuzz); ZELVO_UI_FUZZ_JOBS, parallel compile jobs (default: all cores);
# ZELVO_UI_FUZZ_KEEP=1 keeps the scratch corpora (for coverage, see
# scripts/coverage.sh) and prints their directory.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(canvas queue sort widgets)
# Options for one target. The queue and sort targets grow their inputs'
# arrays up to tens of thousands of records, and a mutation of a long input
# is a long input: scaling each input's share of mutations by its speed
# keeps them from filling the run's time.
declare -A target_options=(
    [queue]="-entropic_scale_per_exec_time=1"
    [sort]="-entropic_scale_per_exec_time=1"
)

bash scripts/setup.sh clang-19 libclang-rt-19-dev

build=${ZELVO_UI_FUZZ_BUILD_DIR:-build/fuzz}
jobs=${ZELVO_UI_FUZZ_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-19 \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    -DZELVO_UI_LIBFUZZER=ON \
    -DZELVO_UI_BUILD_TESTS=OFF \
    -DZELVO_UI_BUILD_EXAMPLES=OFF \
    -DZELVO_UI_BUILD_CONSUMER_TESTS=OFF \
    -DZELVO_UI_INSTALL=OFF \
    -DZELVO_UI_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo_ui_fuzz.XXXXXX")
echo "fuzzing ${targets[*]} for ${seconds} s each in $work"

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$work/$target/corpus" "$work/$target/findings"
    cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
    # shellcheck disable=SC2086 # the options are words
    "$build/fuzz/fuzz_$target" ${target_options[$target]:-} \
        -max_total_time="$seconds" \
        -timeout=60 \
        -rss_limit_mb=4096 \
        -print_final_stats=1 \
        -artifact_prefix="$work/$target/findings/" \
        "$work/$target/corpus" >"$work/$target/log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "== fuzz_$target: no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target/log" | grep -o '[0-9]*$') runs)"
    else
        status=1
        echo "== fuzz_$target: FINDING"
        tail -n 60 "$work/$target/log"
        ls -l "$work/$target/findings"
    fi
done

if [ "$status" -ne 0 ]; then
    echo "fuzzing found a problem; inputs kept in $work (replay one with build/<preset>/fuzz/fuzz_<target>_replay <file>)"
    exit 1
fi
if [ "${ZELVO_UI_FUZZ_KEEP:-0}" = 1 ]; then
    echo "corpora kept in $work/<target>/corpus"
else
    rm -rf "$work"
fi
echo "fuzzing found nothing"
