#!/usr/bin/env bash
# Renders every page of the widget gallery, light and dark, into
# docs/screenshots/gallery/ on the offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$root/build}/bin/widget_gallery" --render "$root/docs/screenshots/gallery"
