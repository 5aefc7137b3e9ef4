#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit program and runs it on a simulated board
# whose readings move: on your display when DISPLAY is set, otherwise a screenshot of the
# running program is saved as build/demo/kvelta.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh win64
exec python3 tools/demo.py
