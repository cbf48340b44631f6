#!/usr/bin/env bash
# Runs clang-tidy 14 with the repository's .clang-tidy (the naming rules) on the files named,
# reporting only: it never edits. Needs a configured build for the compile commands.
#
# Usage: scripts/tidy.sh [-p BUILD_DIR] FILE...   (BUILD_DIR defaults to build/)
# A header is checked with the flags of the nearest source file. Exits 1 on a finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [ "${1:-}" = -p ]; then build=$2; shift 2; fi
if [ $# -eq 0 ]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: no $build/compile_commands.json; configure first (scripts/build.sh --configure)" >&2
  exit 2
fi
tidy=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy || true)}
if [ -z "$tidy" ]; then
  echo "tidy.sh: clang-tidy is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
# The compile commands are GCC's and name unity batches: give each source of a batch the
# batch's command, without what clang refuses (-fcoroutines: C++20 has them; GCC's
# precompiled headers) or does not know.
commands=$build/tidy
if [ ! "$commands/compile_commands.json" -nt "$build/compile_commands.json" ]; then
  mkdir -p "$commands"
  python3 - "$build/compile_commands.json" "$commands/compile_commands.json" <<'PY'
import json, re, sys
entries = []
for entry in json.load(open(sys.argv[1])):
    command = re.sub(r" -fcoroutines\b| -Wno-subobject-linkage\b| -Winvalid-pch\b"
                     r"| -include \S*cmake_pch\.hxx", "", entry["command"])
    batch = entry["file"]
    sources = [batch]
    if "/Unity/unity_" in batch:
        sources = re.findall(r'^#include "(.+)"$', open(batch).read(), re.M)
    for source in sources:
        entries.append(dict(entry, file=source, command=command.replace(batch, source)))
json.dump(entries, open(sys.argv[2], "w"), indent=0)
PY
fi
exec "$tidy" -p "$commands" --quiet "$@"
