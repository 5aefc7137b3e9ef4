#!/usr/bin/env bash
# Configures and builds the named configurations under build/ (all test configurations when
# none is named):
#   native  Linux, the portable core and its tests, under AddressSanitizer and UBSan
#   win64   x86_64 Windows (runs under Wine here)
#   win32   i686 Windows (runs under Wine's 32-bit loader where the machine runs 32-bit code)
#   bench   Linux, optimised, the benchmarks under bench/ (scripts/bench.sh runs them)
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

# What a configuration is made from: its cmake arguments, the toolchain files, and the
# compilers they and the native build name (a compiler upgraded in place changes the
# version line).
configuration_stamp() {
  printf '%s\n' "$@"
  sha256sum cmake/toolchain-*.cmake cmake/mingw-w64-common.cmake
  local compiler
  for compiler in c++ x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
    if command -v "$compiler" >/dev/null; then "$compiler" --version | head -n 1; fi
  done
}

for config in "${configs[@]}"; do
  case "$config" in
    native) options=(-DKV_SANITIZE=ON) ;;
    win64) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake) ;;
    win32) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake) ;;
    bench) options=(-DKV_BENCHMARKS=ON -DKV_TESTS=OFF -DCMAKE_BUILD_TYPE=Release) ;;
    release64) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake
                        -DKV_RELEASE=ON -DCMAKE_BUILD_TYPE=Release) ;;
    release32) options=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake
                        -DKV_RELEASE=ON -DCMAKE_BUILD_TYPE=Release) ;;
    *) echo "build: unknown configuration $config" >&2; exit 2 ;;
  esac
  # A folder is configured afresh whenever what it was configured with changed: the
  # options above, the compiler launcher, or the toolchain files and the compilers they name
  # (a changed toolchain cannot be taken into an existing cache).
  arguments=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON "${launcher[@]}" "${options[@]}")
  stamp="build/$config/configured-with"
  wanted="$(configuration_stamp "${arguments[@]}")"
  if [ ! -f "build/$config/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    [ -f "build/$config/CMakeCache.txt" ] && echo "build: $config configured afresh"
    rm -f "$stamp"
    cmake -S . -B "build/$config" --fresh "${arguments[@]}" >/dev/null
    printf '%s\n' "$wanted" >"$stamp"
  fi
  echo "build: $config"
  if ! cmake --build "build/$config" -- -j"$(nproc)" >"build/$config/build.log" 2>&1; then
    grep -vE '^\[[0-9]+/[0-9]+\] ' "build/$config/build.log" | tail -n 80
    echo "build: $config failed (full log: build/$config/build.log)" >&2
    exit 1
  fi
done
