#!/usr/bin/env bash
# Process start to the first painted signed-in shell on a restored session, offscreen:
# seeds a session once, then starts the app 10 times and prints each time and the median.
# Each run starts from a copy of the same warmed folder, so no run inherits another's state.
#   BUILD_DIR   build folder (default build-bench)
#   RUNS        number of measured runs (default 10)
#   VELMORA_BENCH_TRACE=1  checkpoints of every run on stderr
#   UNTIL=list  to the first painted chat list instead, with CONVERSATIONS (default 1000)
#               conversations cached
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-10}"
until="${UNTIL:-shell}"
conversations=0
[ "$until" = list ] && conversations="${CONVERSATIONS:-1000}"
bench="$BUILD_DIR/bin/bench_start_to_shell"

buildlog=$(mktemp)
# Configures when needed; builds only the program (and the compile cache build.sh sets up).
"$root/scripts/build.sh" bench_start_to_shell >"$buildlog" 2>&1 || { cat "$buildlog"; exit 1; }
rm -f "$buildlog"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
# The app's own log lines only when tracing.
errout=/dev/null
[ "${VELMORA_BENCH_TRACE:-0}" = 1 ] && errout=/dev/stderr

"$bench" --seed "$scratch/seed" --conversations "$conversations" >/dev/null 2>"$errout"
# One unmeasured start, so the files a first start creates exist as they would for a returning user.
VELMORA_BENCH_TRACE=0 "$bench" --home "$scratch/seed" >/dev/null 2>&1

times=()
for i in $(seq 1 "$runs"); do
  rm -rf "$scratch/run"
  cp -a "$scratch/seed" "$scratch/run"
  line=$(VELMORA_BENCH_UNTIL="$until" VELMORA_BENCH_LAUNCH_NS=$(date +%s%N) \
    "$bench" --home "$scratch/run" 2>"$errout")
  ms=${line#* }
  echo "run $i: $ms ms"
  times+=("$ms")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median: %.1f ms (%d runs)\n", m, NR }'
