#!/usr/bin/env bash
# Draws the splash picture, ui/resources/splash.png: 300 × 300, 24-bit colour, 96 dpi.
# The window shows its top-left 292 × 273; the title line and the year are drawn over the
# light band near the bottom, so the band is kept pale enough for black text. The check
# mark is one path with round ends: drawn as a polyline with square ends, its thin upper
# stroke came out as two parallel lines near the tip.
# Needs ImageMagick and fonts-liberation2 (scripts/install-deps.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."

font=/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf
out=ui/resources/splash.png

convert -size 300x300 xc:white \
  -sparse-color Shepards '0,0 #e8413c  150,0 #f7b733  300,0 #fc4a1a
                          0,150 #8e44ad  150,120 #27ae60  300,150 #2980b9
                          0,300 #16a085  300,300 #c0392b' \
  -fill 'rgba(255,255,255,0.18)' -draw 'circle 40,60 40,5' \
  -fill 'rgba(255,255,255,0.14)' -draw 'circle 250,40 250,-20' \
  -fill 'rgba(0,0,0,0.12)' -draw 'circle 230,150 230,95' \
  -fill 'rgba(255,255,255,0.12)' -draw 'circle 70,170 70,125' \
  -fill 'rgba(255,255,255,0.72)' -draw 'roundrectangle 8,186 283,262 14,14' \
  -stroke 'rgba(255,255,255,0.9)' -strokewidth 3 -fill none \
  -draw "stroke-linecap round stroke-linejoin round path 'M 118,138 L 136,156 L 172,116'" \
  -stroke none -font "$font" -pointsize 54 -gravity North \
  -fill 'rgba(0,0,0,0.45)' -annotate -2+44 'Тестрон' \
  -fill white -annotate -4+41 'Тестрон' \
  -gravity NorthWest -units PixelsPerInch -density 96 \
  -alpha off -strip -define png:exclude-chunks=date,time \
  "PNG24:$out"

echo "make-splash: wrote $out"
