#!/usr/bin/env bash
# Draws the hicolor PNGs of the icon afresh from mirutecho.svg (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" mirutecho.svg -o "mirutecho-$size.png"
done
