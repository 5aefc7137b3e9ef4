#!/usr/bin/env bash
# Builds the benchmarks (optimised, native) and runs them in full. Each kernel is timed
# beside a plain reference loop of the same arithmetic, and the last lines give how many
# times faster ours is: a ratio means the same on any machine, a time does not. Arguments
# go to Google Benchmark (e.g. --benchmark_filter=Blend).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh bench
exec build/bench/bench/kvelta_bench "$@"
