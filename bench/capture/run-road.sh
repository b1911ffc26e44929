#!/usr/bin/env bash
# Builds the program and times the whole capture road (bench/capture/road.mjs) on private X
# screens of 3840x2160 and 1920x1080. The capture benchmark runs first in each session: it
# paints its realistic desktop on the root window, where it stays for the road, and its
# stage times show the native part of the road.
set -euo pipefail
build=${1:?usage: bench/capture/run-road.sh BUILD_DIR}
source=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$build/CMakeCache.txt" ] || cmake -S "$source" -B "$build" -G Ninja
cmake --build "$build" --target orvo-framlet orvo-capture-bench
for screen in 3840x2160 1920x1080; do
  "$source/tests/support/headless-session.sh" --screen "$screen" -- bash -c \
    '"$1" && ORVO_PROGRAM="$2" node --experimental-websocket "$3"' \
    run-road "$build/bench/capture/orvo-capture-bench" "$build/orvo-framlet" "$source/bench/capture/road.mjs"
done
