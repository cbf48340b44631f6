#!/usr/bin/env bash
# The heaviest translation units of the last build in BUILD_DIR, from Ninja's log:
# wall seconds per object, heaviest first. Meaningful after a build without cache hits:
#   CCACHE_DISABLE=1 BUILD_DIR=build-cold scripts/build.sh && scripts/heaviest_units.sh 20
# Each unit's own time is stretched by whatever ran beside it; compare within one build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
count="${1:-20}"
# Only the last run of each output counts (the log keeps earlier runs).
awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { ms[$4] = $2 - $1 }
  END { for (o in ms) printf "%7.1f  %s\n", ms[o] / 1000, o }' "$build/.ninja_log" |
  sort -rn | head -n "$count"
