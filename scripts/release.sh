#!/usr/bin/env bash
# Makes a release of K.Velta in dist/ (or the folder given), from a clean or an existing
# checkout on Debian 12: installs what is missing, builds the two release configurations
# (scripts/build.sh release64 release32, flags in cmake/Release.cmake) and writes
#   kvelta-<version>-x64-setup.exe   64-bit installer
#   kvelta-<version>-x86-setup.exe   32-bit installer
#   kvelta-<version>-x64.zip         the portable 64-bit program
#   kvelta-<version>-x86.zip         the portable 32-bit program
#   SHA256SUMS                       sha256sum's format, over those four files
#   symbols/<x64|x86>/*.debug        the debug information split off every shipped binary
# Everything is made in a scratch folder beside the target and moved into place only when it
# is complete, so a failed run leaves no dist/ that looks finished. A failure names what
# failed and exits non-zero.
#   scripts/release.sh            into dist/
#   scripts/release.sh FOLDER     into FOLDER (scripts/test.sh: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-dist}
fail() { echo "release: $*" >&2; exit 1; }

scripts/setup.sh || fail "installing the tools failed (scripts/setup.sh)"
for tool in makensis 7z sha256sum x86_64-w64-mingw32-objdump i686-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
scripts/build.sh release64 release32 || fail "the release build failed (see above)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release64/CMakeCache.txt)
[ -n "$version" ] || fail "no project version in build/release64/CMakeCache.txt"

mkdir -p "$(dirname "$out")"
scratch=$(mktemp -d "$(dirname "$out")/.release.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

# pack <arch> <build folder>: the installer, the portable zip and the symbols of one build.
pack() {
  local arch=$1 build=$2 objdump=$3
  local installer="$build/installer/kvelta-$version-$arch-setup.exe"
  local ship="$build/installer/ship"
  local binaries=("$ship/kvelta.exe" "$ship/pngio.dll" "$ship/kvelta-probe.exe")
  [ -f "$installer" ] || fail "$installer was not built"
  for binary in "${binaries[@]}"; do
    [ -f "$binary" ] || fail "$binary was not built"
    if "$objdump" -h "$binary" | grep -q ' \.debug_'; then
      fail "$binary still carries debug information"
    fi
  done
  cp "$installer" "$scratch/"

  local folder="$scratch/kvelta-$version-$arch"
  mkdir -p "$folder/resource" "$scratch/symbols/$arch"
  cp "${binaries[@]}" "$ship/README.txt" "$folder/"
  # The pictures, each display scale's set in its own folder.
  cp -R resource/. "$folder/resource/"
  (cd "$scratch" && 7z a -tzip -mx=9 "kvelta-$version-$arch.zip" "kvelta-$version-$arch" \
    >/dev/null) || fail "7z could not write kvelta-$version-$arch.zip"
  rm -rf "$folder"

  for binary in "${binaries[@]}"; do
    local symbols
    symbols="$ship/symbols/$(basename "$binary").debug"
    [ -f "$symbols" ] || fail "$symbols was not made"
    cp "$symbols" "$scratch/symbols/$arch/"
  done
}

pack x64 build/release64 x86_64-w64-mingw32-objdump
pack x86 build/release32 i686-w64-mingw32-objdump

(cd "$scratch" && sha256sum "kvelta-$version-x64-setup.exe" "kvelta-$version-x86-setup.exe" \
  "kvelta-$version-x64.zip" "kvelta-$version-x86.zip" >SHA256SUMS) || fail "sha256sum failed"

rm -rf "$out"
mv "$scratch" "$out"
trap - EXIT
echo "release: K.Velta $version in $out"
ls -l "$out"
