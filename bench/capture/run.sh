#!/usr/bin/env bash
# Builds the capture benchmark in the build folder given as $1 and runs it on private X
# screens of 3840x2160 and 1920x1080.
set -euo pipefail
build=${1:?usage: bench/capture/run.sh BUILD_DIR}
source=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$build/CMakeCache.txt" ] || cmake -S "$source" -B "$build" -G Ninja
cmake --build "$build" --target orvo-capture-bench
for screen in 3840x2160 1920x1080; do
  "$source/tests/support/headless-session.sh" --screen "$screen" -- "$build/bench/capture/orvo-capture-bench"
done
