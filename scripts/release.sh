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
#   winget/*.yaml, scoop/kvelta.json the package managers' manifests (tools/release_manifests.py),
#                                    when KVELTA_DOWNLOAD_URL gives the address the files
#                                    will be downloaded from
# Given a code-signing certificate, every shipped .exe and .dll, both installers and the
# uninstaller each installer writes are signed (tools/sign.sh: Authenticode, SHA-256, with
# an RFC 3161 timestamp when KVELTA_TIMESTAMP_URL names a timestamp authority):
#   KVELTA_SIGN_PFX            the certificate with its key, a PKCS#12 file
#   KVELTA_SIGN_PASSWORD_FILE  a file holding its password (never the password itself)
# Without one the release is unsigned, and its last lines say so. The checksums and the
# manifests are of the files as they ship, signed or not; signing leaves the debug link to
# the symbols as it was.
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
signing=
if [ -n "${KVELTA_SIGN_PFX:-}" ]; then
  [ -n "${KVELTA_SIGN_PASSWORD_FILE:-}" ] ||
    fail "KVELTA_SIGN_PFX is given without KVELTA_SIGN_PASSWORD_FILE, the file holding its password"
  signing=yes
elif [ -n "${KVELTA_SIGN_PASSWORD_FILE:-}" ]; then
  fail "KVELTA_SIGN_PASSWORD_FILE is given without KVELTA_SIGN_PFX, the certificate"
fi
sign=$PWD/tools/sign.sh

for tool in makensis 7z sha256sum x86_64-w64-mingw32-objdump i686-w64-mingw32-objdump \
    ${signing:+osslsigncode}; do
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
# Signed, the binaries are signed in a copy of the build's ship/ folder and the installer is
# compiled again from that copy, signing its uninstaller and itself.
pack() {
  local arch=$1 build=$2 objdump=$3
  local installer="$build/installer/kvelta-$version-$arch-setup.exe"
  local ship="$build/installer/ship"
  local symbols_folder="$ship/symbols"
  local names=(kvelta.exe pngio.dll kvelta-probe.exe)
  [ -f "$installer" ] || fail "$installer was not built"
  for name in "${names[@]}"; do
    [ -f "$ship/$name" ] || fail "$ship/$name was not built"
    if "$objdump" -h "$ship/$name" | grep -q ' \.debug_'; then
      fail "$ship/$name still carries debug information"
    fi
  done
  if [ -n "$signing" ]; then
    local signed="$scratch/.signed-$arch"
    mkdir -p "$signed"
    cp "${names[@]/#/$ship/}" "$ship/README.txt" "$signed/"
    ship=$signed
    (cd "$ship" && "$sign" "${names[@]}") || fail "signing the $arch binaries failed"
    "$build/installer/make-installer.sh" "$ship" "$scratch/$(basename "$installer")" "$sign" ||
      fail "the signed $arch installer could not be made"
  else
    cp "$installer" "$scratch/"
  fi
  local binaries=("${names[@]/#/$ship/}")

  local folder="$scratch/kvelta-$version-$arch"
  mkdir -p "$folder/resource" "$scratch/symbols/$arch"
  cp "${binaries[@]}" "$build/installer/ship/portable/README.txt" "$folder/"
  # The pictures, each display scale's set in its own folder.
  cp -R resource/. "$folder/resource/"
  (cd "$scratch" && 7z a -tzip -mx=9 "kvelta-$version-$arch.zip" "kvelta-$version-$arch" \
    >/dev/null) || fail "7z could not write kvelta-$version-$arch.zip"
  rm -rf "$folder"

  for name in "${names[@]}"; do
    local symbols="$symbols_folder/$name.debug"
    [ -f "$symbols" ] || fail "$symbols was not made"
    cp "$symbols" "$scratch/symbols/$arch/"
  done
  [ -z "$signing" ] || rm -rf "$ship"
}

pack x64 build/release64 x86_64-w64-mingw32-objdump
pack x86 build/release32 i686-w64-mingw32-objdump

(cd "$scratch" && sha256sum "kvelta-$version-x64-setup.exe" "kvelta-$version-x86-setup.exe" \
  "kvelta-$version-x64.zip" "kvelta-$version-x86.zip" >SHA256SUMS) || fail "sha256sum failed"

manifests="not written: KVELTA_DOWNLOAD_URL gives no address the files will be downloaded from"
if [ -n "${KVELTA_DOWNLOAD_URL:-}" ]; then
  python3 tools/release_manifests.py "$scratch" "$version" "$KVELTA_DOWNLOAD_URL" ||
    fail "the manifests could not be written"
  manifests="winget/ and scoop/, for files at $KVELTA_DOWNLOAD_URL"
fi

rm -rf "$out"
mv "$scratch" "$out"
trap - EXIT
echo "release: K.Velta $version in $out"
ls -l "$out"
echo "release: package manifests $manifests"
if [ -n "$signing" ]; then
  echo "release: signed with $KVELTA_SIGN_PFX${KVELTA_TIMESTAMP_URL:+, timestamped by $KVELTA_TIMESTAMP_URL}"
else
  echo "release: NOT signed: no code-signing certificate given (KVELTA_SIGN_PFX and KVELTA_SIGN_PASSWORD_FILE)"
fi
