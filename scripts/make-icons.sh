#!/usr/bin/env bash
# Draws the programs' PNG icons from packaging/icons/testron.svg and testron-teacher.svg:
# 48 × 48 and 128 × 128, the sizes installed in the hicolor theme and built into each
# program as its window icon.
# The PNGs are committed, so building needs no SVG renderer; run this after editing the SVG.
# Needs rsvg-convert (librsvg2-bin; scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"

for icon in testron testron-teacher; do
  for size in 48 128; do
    rsvg-convert --width "$size" --height "$size" "$icon.svg" --output "$icon-$size.png"
    echo "make-icons: wrote packaging/icons/$icon-$size.png"
  done
done
