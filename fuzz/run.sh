#!/usr/bin/env bash
# Builds the fuzz targets in a clang build directory (configured with -DORVO_FUZZ=ON) and
# runs each for a number of seconds. Exits non-zero when a target crashes, trips a
# sanitizer, leaks or hangs on an input; the input is kept under BUILD_DIR/fuzz/artifacts/.
#   fuzz/run.sh BUILD_DIR [SECONDS]      (SECONDS defaults to 20)
set -euo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)

cmake --build "$build" --target orvo_fuzzers

# The corpus grows while fuzzing: it lives in a temporary folder, never in the repository.
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

status=0
found=0
for fuzzer in "$build"/fuzz/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  corpus="$work/$name"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$artifacts/$name-" -print_final_stats=1)
  [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
  echo "== $name: ${seconds} s"
  if ! (cd "$work" && "$fuzzer" "${options[@]}" "$corpus" "${seeds[@]}"); then
    echo "== $name FAILED; inputs kept in $artifacts" >&2
    status=1
  fi
done
[ "$found" = 1 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
exit "$status"
