#!/usr/bin/env bash
# Configures and builds into build/ (shared by run.sh and test.sh). Arguments name the
# targets to build instead of everything; --configure only configures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
# The compile cache lives outside the checkout, and cached objects do not
# depend on the checkout's folder, so a fresh clone elsewhere reuses them.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# App and the tests compile with precompiled headers (VELMORA_PRECOMPILED_HEADERS): the
# cache must not refuse them for the macros they hold or for a header written the same
# second.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
if [ ! -f "$build/build.ninja" ]; then
  # VELMORA_CMAKE_ARGS: more settings for a new build folder (the sanitizer build's).
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    ${VELMORA_CMAKE_ARGS:-}
fi
if [ "${1:-}" = --configure ]; then
  exit 0
fi
if [ $# -gt 0 ]; then
  cmake --build "$build" -j "$(nproc)" --target "$@"
else
  cmake --build "$build" -j "$(nproc)"
fi
