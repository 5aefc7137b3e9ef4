#!/usr/bin/env python3
"""Checks a built pngio.dll: it exports exactly its four entry points under their plain names,
and it needs no DLL of the compiler's runtime beside it.

Usage: check_exports.py OBJDUMP DLL
"""

import re
import subprocess
import sys

EXPECTED = {"AllocatePngData", "FreePngData", "ReadPngEx", "WritePngEx"}
RUNTIME_DLL = re.compile(r"^(libgcc|libstdc\+\+|libwinpthread)", re.IGNORECASE)


def main():
    objdump, dll = sys.argv[1], sys.argv[2]
    dump = subprocess.run([objdump, "-p", dll], check=True, capture_output=True,
                          text=True).stdout
    exports = set()
    in_names = False
    for line in dump.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_names = True
            continue
        if in_names:
            match = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
            if not match:
                in_names = False
                continue
            exports.add(match.group(1))
    imports = set(re.findall(r"DLL Name: (\S+)", dump))

    problems = []
    if exports != EXPECTED:
        problems.append(f"exports {sorted(exports)}, expected {sorted(EXPECTED)}")
    runtime = sorted(name for name in imports if RUNTIME_DLL.match(name))
    if runtime:
        problems.append(f"needs the runtime DLLs {runtime}")
    for problem in problems:
        print(f"{dll}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
