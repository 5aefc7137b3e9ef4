#!/usr/bin/env bash
# Installs what is missing, builds, and shows what the program can do so far on a simulated
# board: the phase monitor's readings, the skinned windows (on your display when DISPLAY is
# set, otherwise as screenshots under build/demo/), and the pixel engine's benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh win64 bench
exec python3 tools/demo.py
