#!/usr/bin/env bash
# Installs what is missing, builds, and shows what the program can do so far. Until the
# main window exists, that is its pixel engine: the compositing and glow benchmarks, each
# beside a plain reference loop of the same arithmetic.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh bench
echo
echo "K.Velta's window is not built yet; here is its pixel engine at work."
exec build/bench/bench/kvelta_bench
