#!/bin/bash
# Renders the hicolor PNGs from the SVG. They are committed, so a build needs no SVG
# renderer; run this again (rsvg-convert, from librsvg2-bin) after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "org.admora.Admora-$size.png" org.admora.Admora.svg
done
