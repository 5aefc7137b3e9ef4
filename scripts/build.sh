#!/usr/bin/env bash
# Configures and builds the named configurations under build/ (all test configurations when
# none is named):
#   native  Linux, the portable core and its tests, under AddressSanitizer and UBSan
#   win64   x86_64 Windows (runs under Wine here)
#   win32   i686 Windows (built and linked; this kernel cannot run 32-bit programs)
#   bench   Linux, optimised, the benchmarks under bench/
#   release64, release32
#           what a release ships, for x86_64 and i686 Windows: the optimised programs with
#           their symbols split off, and the installer (cmake/Release.cmake; scripts/release.sh)
# Warnings are errors in every configuration.
set -euo pipefail
cd "$(dirname "$0")/.."

configs=("$@")
((${#configs[@]})) || configs=(native win64 win32)

# Compiler cache: rebuilds after a switch of branch or a second checkout cost little.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD"
  # Debug information would otherwise tie every cached object to the folder it was built in.
  export CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

for config in "${configs[@]}"; do
  case "$config" in
    native) options=(-DKV_SANITIZE=ON) ;;
    win64) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake) ;;
    win32) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake) ;;
    bench) options=(-DKV_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release) ;;
    release64) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake
                        -DKV_RELEASE=ON -DCMAKE_BUILD_TYPE=Release) ;;
    release32) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake
                        -DKV_RELEASE=ON -DCMAKE_BUILD_TYPE=Release) ;;
    *) echo "build: unknown configuration $config" >&2; exit 2 ;;
  esac
  if [ ! -f "build/$config/build.ninja" ]; then
    cmake -S . -B "build/$config" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON \
      "${launcher[@]}" "${options[@]}" >/dev/null
  fi
  echo "build: $config"
  if ! cmake --build "build/$config" -- -j"$(nproc)" >"build/$config/build.log" 2>&1; then
    grep -vE '^\[[0-9]+/[0-9]+\] ' "build/$config/build.log" | tail -n 80
    echo "build: $config failed (full log: build/$config/build.log)" >&2
    exit 1
  fi
done
