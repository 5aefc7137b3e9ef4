#!/usr/bin/env bash
# Measures what the running program costs under Wine beside a minimal window program (the
# yardstick) and prints the table of docs/PERFORMANCE.md: start-up, memory, handles, the
# hidden cost of polling and the soak. Installs what is missing and builds the 64-bit
# Windows configuration first. Every argument goes to tools/measure/measure.py, e.g.
#   scripts/measure.sh                      the yardstick and build/win64/app/kvelta.exe
#   scripts/measure.sh --program gallery    the yardstick and the class library's gallery
#   scripts/measure.sh --rounds 3 --soak 0  a quicker run without the soak
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh win64
exec python3 tools/measure/measure.py "$@"
