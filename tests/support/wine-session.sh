#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made for the run in a temporary folder, and
# one wineserver kept up for the whole run (a prefix takes seconds to make; each Windows test
# program then starts in a fraction of one). The wineserver is ended and the prefix removed
# afterwards.
#   wine-session.sh -- command...
set -euo pipefail
[ "${1:-}" = "--" ] && shift

base=$(mktemp -d "${TMPDIR:-/tmp}/orvo-wine.XXXXXX")
export WINEPREFIX="$base/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    wineserver -k 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$base"
}
trap cleanup EXIT

mkdir -p "$WINEPREFIX"
# In the foreground of its own background job, so that it is ours to wait for; persistent,
# so that it stays between the test programs.
wineserver --foreground --persistent &
server_pid=$!
wine wineboot --init >"$base/wineboot.log" 2>&1 || { cat "$base/wineboot.log" >&2; exit 1; }
"$@"
