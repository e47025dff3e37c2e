#!/usr/bin/env bash
# Builds and runs every test: the debug build, the AddressSanitizer +
# UndefinedBehaviorSanitizer build and the build for a CPU with FMA
# (x86-64-v3), each with the consumer tests that install the package and
# build tiny hosts against it; then the format and static checks
# (scripts/lint.sh). Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-19 too: the consumer tests also build a host with it.
bash scripts/setup.sh clang-format-19 clang-tidy-19 clang-19 libclang-rt-19-dev
jobs=$(nproc)
for preset in default asan x86-64-v3; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
echo "== lint"
bash scripts/lint.sh
echo "all tests passed"
