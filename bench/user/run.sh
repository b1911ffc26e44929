#!/usr/bin/env bash
# The user-felt benchmark (user_bench.mjs): builds the program and the tools in the build
# folder given as $1, installs the peers it is compared with (Debian's flameshot and
# tesseract-ocr), and runs it on private X screens of 3840x2160 and 1920x1080, each with a
# tray host. ORVO_USER_PARTS picks parts (veil,capture,memory,ocr), ORVO_USER_SCREENS the sizes,
# ORVO_PROGRAM another build of the program to measure (e.g. an earlier one).
set -euo pipefail
build=${1:?usage: bench/user/run.sh BUILD_DIR}
source=$(cd "$(dirname "$0")/../.." && pwd)

peers=()
command -v flameshot >/dev/null || peers+=(flameshot)
command -v tesseract >/dev/null || peers+=(tesseract-ocr)
if [ ${#peers[@]} -gt 0 ]; then
  as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${peers[@]}" >/dev/null
fi

[ -f "$build/CMakeCache.txt" ] || cmake -S "$source" -B "$build" -G Ninja
cmake --build "$build" --target orvo-framlet orvo-screen-probe orvo-blank-webengine orvo-desktop-picture orvo_paint_root
model="$source/frontend/node_modules/@tesseract.js-data/eng/4.0.0_best_int/eng.traineddata.gz"

for screen in ${ORVO_USER_SCREENS:-3840x2160 1920x1080}; do
  "$source/tests/support/headless-session.sh" --screen "$screen" -- env \
    ORVO_PROGRAM="${ORVO_PROGRAM:-$build/orvo-framlet}" ORVO_PROBE="$build/bench/user/orvo-screen-probe" \
    ORVO_BLANK="$build/bench/user/orvo-blank-webengine" ORVO_PAINT_ROOT="$build/tests/e2e/orvo_paint_root" \
    ORVO_DESKTOP_PICTURE="$build/bench/user/orvo-desktop-picture" \
    ORVO_OCR_MODEL="$model" node --experimental-websocket "$source/bench/user/user_bench.mjs"
done
