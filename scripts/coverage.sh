#!/usr/bin/env bash
# Source-based line and branch coverage of src/ (clang-19, llvm-19): builds
# the library, the unit tests and the fuzz replay runners with coverage
# instrumentation in build/coverage, runs them through CTest (every test but
# the consumer ones: those build other projects), and prints the coverage of
# each file of src/ followed by every line and branch of src/ that no test
# reached.
#
#   bash scripts/coverage.sh [target=corpus_dir ...]
#
# Each target=corpus_dir also replays that directory through the target's
# replay runner (e.g. sort=/tmp/zelvo_ui_fuzz.XXXXXX/sort/corpus, the corpus
# a fuzzing run left behind, see ZELVO_UI_FUZZ_KEEP in scripts/fuzz.sh).
# Environment: ZELVO_UI_COVERAGE_BUILD_DIR (default build/coverage),
# ZELVO_UI_COVERAGE_JOBS (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh clang-19 llvm-19 libclang-rt-19-dev python3

build=${ZELVO_UI_COVERAGE_BUILD_DIR:-build/coverage}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${ZELVO_UI_COVERAGE_JOBS:-$(nproc)}
# Counters relocated at run time: needed for the continuous profiles below.
flags="-fprofile-instr-generate -fcoverage-mapping -mllvm -runtime-counter-relocation"
# The replay runners keep the build's -O0, so that every program compiles
# the library's inline code alike.
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++-19 \
    "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$flags" \
    -DZELVO_UI_FUZZ_OPTIMIZE_REPLAY=OFF \
    -DZELVO_UI_BUILD_TESTS=ON \
    -DZELVO_UI_BUILD_EXAMPLES=OFF \
    -DZELVO_UI_BUILD_CONSUMER_TESTS=OFF \
    -DZELVO_UI_INSTALL=OFF \
    -DZELVO_UI_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

profiles=$build/profiles
rm -rf "$profiles"
mkdir -p "$profiles"
# One profile per program run, merged below. %c: the counters live in the
# file while the program runs, so that a run ending in std::abort (a
# contract stop in a death test) still counts; a forked death test child
# counts into its parent's file.
export LLVM_PROFILE_FILE="$profiles/%c%p-%m.profraw"
ctest --test-dir "$build" -j "$jobs" -LE consumer --output-on-failure

for extra in "$@"; do
    target=${extra%%=*}
    dir=${extra#*=}
    echo "== replaying $dir through fuzz_${target}_replay"
    "$build/fuzz/fuzz_${target}_replay" "$dir" 0 1 1
done

llvm-profdata-19 merge -sparse -o "$build/coverage.profdata" "$profiles"/*.profraw

# Every instrumented program: the unit tests and the replay runners.
mapfile -t programs < <(find "$build/tests" "$build/fuzz" -path '*/CMakeFiles' -prune -o -type f -perm -u+x \
    \( -name 'test_*' -o -name 'fuzz_*' \) -print | sort)
objects=("${programs[0]}")
for program in "${programs[@]:1}"; do
    objects+=(-object "$program")
done

# llvm-cov warns of "mismatched data" for inline functions that no program
# calls (they have a mapping but no counters): nothing is lost, so the
# warning is left out.
cov() {
    llvm-cov-19 "$@" 2> >(grep -v 'functions have mismatched data' >&2)
}

echo
echo "== coverage of src/ (lines, branches)"
cov report -instr-profile="$build/coverage.profdata" "${objects[@]}" \
    -show-region-summary=false -show-instantiation-summary=false \
    "$root/src"

# What no test reached, from the lcov export and the annotated source.
echo
echo "== not reached in src/"
cov export -format=lcov -instr-profile="$build/coverage.profdata" "${objects[@]}" "$root/src" \
    >"$build/coverage.lcov"
cov show -show-branches=count -show-instantiations=false -instr-profile="$build/coverage.profdata" \
    "${objects[@]}" "$root/src" >"$build/coverage.txt"
python3 scripts/coverage_missing.py "$root/" "$build/coverage.lcov" "$build/coverage.txt"
echo
printf '%s\n' "${objects[@]}" >"$build/coverage.objects"
echo "a file line by line: llvm-cov-19 show -instr-profile=$build/coverage.profdata \$(cat $build/coverage.objects) src/<file>"
