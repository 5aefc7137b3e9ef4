#!/bin/sh
# Render every picture K.Velta loads, from the sources under art/:
#   app/res/background_{large,medium,small,warning}.bmp, app/res/kvelta.ico,
#   resource/*.png, and the look previews under docs/previews/.
# The outputs are committed, so building needs none of this.  The renders are
# reproducible: a re-run gives byte-identical files (no time or text chunks).
# Needs: /usr/bin/python3 with Pillow (Debian python3-pil) and the Liberation
# fonts (Debian fonts-liberation).
# Usage: tools/render-pictures.sh   (from anywhere)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$root/art/render.py" "$root"
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$root/art/preview.py" "$root"
