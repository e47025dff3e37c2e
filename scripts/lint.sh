#!/usr/bin/env bash
# Checks the C++ sources: clang-format over src/, tests/, bench/, fuzz/ and
# examples/, then clang-tidy over src/*.cpp (and, through them, the
# library's headers) with the compile database of the `default` build.
# Changes no file; exits non-zero on any finding. To fix the formatting:
#   clang-format-19 -i <files>
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh clang-format-19 clang-tidy-19

dirs=()
for dir in src tests bench examples fuzz; do
    [ -d "$dir" ] && dirs+=("$dir")
done
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.hpp' -o -name '*.cpp' \) | sort)

status=0
echo "== clang-format (${#files[@]} files)"
clang-format-19 --dry-run --Werror "${files[@]}" || status=1

build_dir=build/default
if [ ! -f "$build_dir/compile_commands.json" ]; then
    cmake --preset default >/dev/null
fi
mapfile -t sources < <(find src -maxdepth 1 -type f -name '*.cpp' | sort)
echo "== clang-tidy (${#sources[@]} files)"
# One process per file; each prints its findings in one piece.
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" sh -c \
        'out=$(clang-tidy-19 --quiet -p "$0" "$1" 2>&1) || { printf "%s\n" "$out"; exit 1; }' "$build_dir" ||
    status=1

if [ "$status" -ne 0 ]; then
    echo "lint: findings above" >&2
else
    echo "lint: clean"
fi
exit "$status"
