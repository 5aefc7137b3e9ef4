#!/usr/bin/env bash
# Measures what the running program costs under Wine beside two yardsticks (a minimal
# window program, and one that does the least K.Velta must do to be seen) and prints the
# table of docs/PERFORMANCE.md: start-up, memory, handles, the hidden cost of polling and
# the soak. Installs what is missing and builds first.
#
# By default it measures the release, what users run: the kvelta.exe of the 64-bit release
# zip that scripts/release.sh makes (into build/release), beside yardsticks compiled and
# linked as the release is (build/release-win64, cmake/Release.cmake), with the rig's own
# programs from the test build (build/win64). With --debug-build first it measures the test
# build's program and yardsticks instead. Every other argument goes to
# tools/measure/measure.py, e.g.
#   scripts/measure.sh                          the release
#   scripts/measure.sh --debug-build            build/win64's kvelta.exe, as the tests run it
#   scripts/measure.sh --rounds 3 --soak 0      a quicker run without the soak
#   scripts/measure.sh --program gallery        the class library's gallery (of the same build)
set -euo pipefail
cd "$(dirname "$0")/.."

yardsticks=build/release-win64
debug=0
if [ "${1:-}" = "--debug-build" ]; then
  debug=1
  shift
fi

scripts/setup.sh
scripts/build.sh win64
if ((debug)); then
  exec python3 tools/measure/measure.py "$@"
fi

echo "measure: making the release (build/release)"
scripts/release.sh build/release
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release64/CMakeCache.txt)
zip=build/release/kvelta-$version-x64.zip

echo "measure: building the yardsticks as the release is built ($yardsticks)"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$yardsticks/build.ninja" ]; then
  cmake -S . -B "$yardsticks" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_WERROR=ON "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake >/dev/null
fi
if ! cmake --build "$yardsticks" --target kvelta kvelta-minimal-window kvelta-skinned-window \
    kvelta-gallery -- -j"$(nproc)" >"$yardsticks/build.log" 2>&1; then
  tail -n 60 "$yardsticks/build.log"
  echo "measure: building the yardsticks failed (full log: $yardsticks/build.log)" >&2
  exit 1
fi
exec python3 tools/measure/measure.py --measured "$yardsticks" --zip "$zip" "$@"
