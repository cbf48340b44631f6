#!/usr/bin/env bash
# Draws the sticker pictures into assets/images/stickers/ (committed; run again only to
# change them). Needs Qt 6 with its WebP image plug-in (scripts/install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC -o "$work/make_stickers" "$root/tools/sticker_art/make_stickers.cpp" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_stickers" "$root"
