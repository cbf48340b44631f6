#!/usr/bin/env bash
# Process start to the first painted window, signed out with a fresh home, under Xvfb:
# my_Velmora_App against a bare Qt Widgets window of the same size (bench_bare_window),
# RUNS runs each, alternating. Prints both medians and their ratio, then for each program
# the resident memory 5 s after its first window and the shared libraries mapped at it.
#   BUILD_DIR   build folder (default build)
#   RUNS        measured runs per program (default 10)
#   HOLD_MS     wait before reading resident memory (default 5000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR="${BUILD_DIR:-$root/build}"
runs="${RUNS:-10}"
hold="${HOLD_MS:-5000}"

# Under a private X server unless one was given.
if [ -z "${VELMORA_BENCH_DISPLAY_READY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)" >&2; exit 1; }
  export VELMORA_BENCH_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

buildlog=$(mktemp)
"$root/scripts/build.sh" my_Velmora_App bench_bare_window >"$buildlog" 2>&1 ||
  { cat "$buildlog"; exit 1; }
rm -f "$buildlog"

app="$BUILD_DIR/bin/my_Velmora_App"
bare="$BUILD_DIR/bin/bench_bare_window"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One start in a fresh home; prints the probe's report.
start_once() {
  local program=$1 hold_ms=$2 run="$scratch/run"
  rm -rf "$run"
  mkdir -p "$run/home" "$run/tmp"
  local launched
  launched=$(date +%s%N)
  HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" \
    XDG_CACHE_HOME="$run/home/.cache" XDG_STATE_HOME="$run/home/.local/state" \
    TMPDIR="$run/tmp" VELMORA_FIRST_WINDOW_PROBE="$run/report" \
    VELMORA_FIRST_WINDOW_PROBE_HOLD_MS="$hold_ms" "$program" >/dev/null 2>&1 </dev/null
  [ -s "$run/report" ] || { echo "no first window from $program" >&2; exit 1; }
  echo "launched_ns $launched"
  cat "$run/report"
}

ms_to_window() {
  awk '/^launched_ns/ { l = $2 } /^first_window_ns/ { w = $2 } END { printf "%.1f\n", (w - l) / 1e6 }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One unmeasured start each, so both find the system's files in the page cache.
start_once "$app" 0 >/dev/null
start_once "$bare" 0 >/dev/null

app_times=()
bare_times=()
for i in $(seq 1 "$runs"); do
  a=$(start_once "$app" 0 | ms_to_window)
  b=$(start_once "$bare" 0 | ms_to_window)
  echo "run $i: my_Velmora_App $a ms, bare window $b ms"
  app_times+=("$a")
  bare_times+=("$b")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
echo "median my_Velmora_App: $app_median ms"
echo "median bare window:    $bare_median ms"
awk -v a="$app_median" -v b="$bare_median" 'BEGIN { printf "ratio: %.2f (goal at most 1.25)\n", a / b }'

for program in "$app" "$bare"; do
  report=$(start_once "$program" "$hold")
  rss=$(awk '/^rss_kb/ { printf "%.1f", $2 / 1024 }' <<<"$report")
  libs=$(awk '/^libraries/ { print $2 }' <<<"$report")
  echo "$(basename "$program"): resident ${rss} MB ${hold} ms after the first window," \
    "${libs} shared libraries mapped at it"
done
