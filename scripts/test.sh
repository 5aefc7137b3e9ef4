#!/usr/bin/env bash
# Installs what is missing, builds the three configurations, the benchmarks and a release
# (into build/release, which the release tests check), and runs every test: the native
# suites, each benchmark once, then the Windows suites of the 64-bit and the 32-bit build
# under Wine with a private Xvfb display (the 32-bit ones skipped, with the reason, where
# the machine cannot run 32-bit programs). The last line is "N passed, N failed, N skipped"
# over all of them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh native win64 win32 bench
scripts/release.sh build/release
exec python3 tools/run_suites.py build/native build/bench build/win64 build/win32
