#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/gatewright.svg) at the sizes of the desktop's icon theme.
# The PNGs are committed, so a build needs no SVG renderer; run this after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$size"
  rsvg-convert --width "$size" --height "$size" gatewright.svg --output "$size/gatewright.png"
done
