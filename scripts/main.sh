#!/usr/bin/env bash
# The main job: builds the library optimised and runs the example host.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/examples/zelvo_ui_example ]; then
    build/release/examples/zelvo_ui_example build/release/frames
else
    ctest --preset release -j "$(nproc)"
fi
