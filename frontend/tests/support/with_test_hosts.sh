#!/bin/sh
# Runs a command with the outside hosts of the test pages in its environment, read from FILE.
# The page tests serve those hosts on 127.0.0.1, so two checkouts testing side by side must not
# share ports: "--pick" first writes free ones to FILE, for the build of the pages.
#   with_test_hosts.sh [--pick] FILE -- COMMAND...
set -eu
pick=false
if [ "$1" = --pick ]; then pick=true; shift; fi
file=$1
shift 2
if $pick; then node "$(dirname "$0")/pick_test_hosts.mjs" > "$file"; fi
set -a
. "$file"
set +a
exec "$@"
