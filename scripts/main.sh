#!/usr/bin/env bash
# The main job: builds the library optimised and runs the example host, which
# writes its frames (SVG pictures, trace.txt and index.html, the page that
# shows them in order) to build/release/frames.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
# Only the example host: the preset's tests and benchmarks are not needed here.
cmake --build --preset release -j "$(nproc)" --target zelvo_ui_example
build/release/examples/zelvo_ui_example build/release/frames
