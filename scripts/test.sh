#!/usr/bin/env bash
# Installs what is needed, builds what the tests need, and runs every test. Arguments go to CTest
# (scripts/test.sh -R Socket); a -R pattern builds only the test programs holding a
# test whose name it matches, with what they start (the program, plug-ins, helpers).
#
# scripts/test.sh --sanitize [CTest arguments]: the same in a build folder of its own
# (build-sanitize/) compiled with AddressSanitizer and UndefinedBehaviorSanitizer; a test
# fails on any report (options and suppressions: tests/CMakeLists.txt, tests/sanitizer/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
if [ "${1:-}" = --sanitize ]; then
  sanitize=1
  shift
fi
"$root/scripts/install-deps.sh"
if [ "$sanitize" = 1 ]; then
  export BUILD_DIR="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
  export VELMORA_CMAKE_ARGS="-DVELMORA_SANITIZE=address,undefined -DVELMORA_BUILD_BENCH=OFF"
fi
build="${BUILD_DIR:-$root/build}"

pattern=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -R | --tests-regex) pattern="${args[i + 1]:-}" ;;
    -R?*) pattern="${args[i]#-R}" ;;
  esac
done

if [ -z "$pattern" ]; then
  # Everything the tests build and start; the benchmarks and the screenshot tools come
  # with a full build (scripts/build.sh).
  "$root/scripts/build.sh" targets_for_tests
else
  "$root/scripts/build.sh" --configure
  # test_programs.txt (written by tests/CMakeLists.txt): a program, then its sources.
  targets=()
  while IFS=$'\t' read -r program sources; do
    IFS=';' read -ra files <<<"$sources"
    names=$(perl -0777 -ne \
      'while (/\b(?:TYPED_)?TEST(?:_F|_P)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)/g) { print "$1.$2\n" }' \
      "${files[@]}" 2>/dev/null || true)
    if grep -qE -- "$pattern" <<<"$program" || grep -qE -- "$pattern" <<<"$names"; then
      targets+=("$program")
    fi
  done <"$build/test_programs.txt"
  if [ ${#targets[@]} -eq 0 ]; then
    echo "No test matches -R '$pattern'." >&2
    exit 1
  fi
  echo "Building ${targets[*]}"
  "$root/scripts/build.sh" "${targets[@]}"
fi
cd "$build"
# The failures' own words are printed again at the end: with thousands of tests running side
# by side they are far above the summary, where a reader of the log's tail never sees them.
log="$build/ctest-output.log"
status=0
# Instrumented code runs about three times slower, and an instrumented program holds up to
# 2.5 GB: as many at once as the memory takes.
timeout=300
jobs=$(nproc)
if [ "$sanitize" = 1 ]; then
  timeout=900
  memory_jobs=$(awk '/^MemAvailable:/ { print int($2 / (2560 * 1024)) }' /proc/meminfo)
  [ "$memory_jobs" -lt 1 ] && memory_jobs=1
  [ "$memory_jobs" -lt "$jobs" ] && jobs=$memory_jobs
fi
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout "$timeout" "$@" 2>&1 |
  tee "$log" || status=$?
if [ "$status" -ne 0 ]; then
  echo "Where the failing tests stopped:"
  grep -E -A2 "scenario [a-z0-9_]+ FAILED at step|\.cpp:[0-9]+: Failure$|ERROR: AddressSanitizer|runtime error:" "$log" |
    cut -c1-300 | head -n 40 || true
fi
exit "$status"
