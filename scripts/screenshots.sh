#!/usr/bin/env bash
# Renders the screens into docs/screenshots/ on the offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$root/build}/bin/screenshots" "$root/docs/screenshots"
