#!/bin/sh
# Editor redraw benchmark in headless Debian chromium; optional argument: number of redraws.
set -e
cd "$(dirname "$0")/.."
exec node bench/editor_redraw_bench.mjs "$@"
