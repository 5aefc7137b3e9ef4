#!/usr/bin/env bash
# Installs what building, testing, running the demo and making a release need on a Debian
# machine. It is idempotent: packages already installed are skipped, and apt is not touched
# at all when nothing is missing.
#
# Where the kernel runs 32-bit programs (tools/i386check.py tries one), the i386 architecture
# is added to dpkg and Wine's 32-bit side (wine32:i386) installed, so that the 32-bit build's
# tests run as on 64-bit Windows; elsewhere it says why and installs nothing more for them.
set -euo pipefail

packages=(
  cmake ninja-build g++ python3 ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb x11-utils xdotool xcompmgr
  libstb-dev
  fonts-liberation
  python3-pil python3-yaml imagemagick openssl
  nsis p7zip-full osslsigncode
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

install() {
  echo "setup: installing $*"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "$@" >/dev/null
}

if ((${#missing[@]})); then install "${missing[@]}"; fi

# After the list above: the check needs python3.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  if no_32bit=$(python3 "$(dirname "$0")/../tools/i386check.py"); then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
      echo "setup: adding the i386 architecture (for wine32)"
      "${sudo_cmd[@]}" dpkg --add-architecture i386
    fi
    install wine32:i386
  else
    echo "setup: not installing wine32: $no_32bit; the 32-bit build's tests will be skipped"
  fi
fi
