#!/usr/bin/env bash
# Installs what is missing, builds the three configurations and a release (into
# build/release, which the release test checks), and runs every test: the native suites, then
# the Windows suites under Wine with a private Xvfb display. The last line is
# "N passed, N failed, N skipped" over all of them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh
scripts/release.sh build/release
exec python3 tools/run_suites.py build/native build/win64
