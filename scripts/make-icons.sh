#!/usr/bin/env bash
# Draws the program's PNG icons from packaging/icons/testron.svg: 48 × 48 and 128 × 128,
# the sizes installed in the hicolor theme and built into the program as its window icon.
# The PNGs are committed, so building needs no SVG renderer; run this after editing the SVG.
# Needs rsvg-convert (librsvg2-bin; scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"

for size in 48 128; do
  rsvg-convert --width "$size" --height "$size" testron.svg --output "testron-$size.png"
  echo "make-icons: wrote packaging/icons/testron-$size.png"
done
