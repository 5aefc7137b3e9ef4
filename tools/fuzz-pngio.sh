#!/usr/bin/env bash
# Fuzzes pngio's PNG reader with libFuzzer under AddressSanitizer and UBSan for a bounded
# time: tools/fuzz-pngio.sh [seconds] (default 60). Builds with clang into build/fuzz-pngio.
# The seeds in pngio/fuzz/corpus are only read; what the fuzzer learns stays in
# build/fuzz-pngio/corpus. An input that fails lands in build/fuzz-pngio/artifacts and the
# script exits non-zero: keep such inputs as regression cases in tests/pngio.
set -euo pipefail
cd "$(dirname "$0")/.."

# libFuzzer comes with clang's runtime; install both when missing.
missing=()
for package in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

seconds=${1:-60}
out=build/fuzz-pngio
mkdir -p "$out/obj" "$out/corpus" "$out/artifacts"

# The same stb configuration as pngio/CMakeLists.txt.
defines=(-DSTBI_ONLY_PNG -DSTBI_NO_STDIO -DSTBI_NO_LINEAR -DSTBI_WRITE_NO_STDIO)
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
common=(-g -O1 -I. "${defines[@]}" "${sanitize[@]}")

echo "fuzz-pngio: building"
clang "${common[@]}" -fsanitize=fuzzer-no-link -c pngio/StbImplementation.c -o "$out/obj/stb.o"
for source in PngCodec PngFile; do
  clang++ -std=c++17 "${common[@]}" -fsanitize=fuzzer-no-link -Wall -Wextra -Werror \
    -c "pngio/$source.cpp" -o "$out/obj/$source.o"
done
clang++ -std=c++17 "${common[@]}" -fsanitize=fuzzer -Wall -Wextra -Werror \
  pngio/fuzz/FuzzReadPng.cpp "$out"/obj/*.o -o "$out/fuzz-pngio"

echo "fuzz-pngio: running for $seconds s"
"$out/fuzz-pngio" "$out/corpus" pngio/fuzz/corpus \
  -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2560 -timeout=30 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1
