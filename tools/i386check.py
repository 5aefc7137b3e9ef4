#!/usr/bin/env python3
"""Whether this machine runs 32-bit x86 programs, and Wine's 32-bit side with them.

Running 32-bit code is the kernel's choice (IA-32 emulation), which some x86-64 kernels
leave out: the check runs a few bytes of i386 code, an ELF program that calls exit with a
known status through int 0x80, and looks at the status it ends with.

    python3 tools/i386check.py          exit 0 when 32-bit programs run; otherwise
                                        exit 1 and one line saying why
    python3 tools/i386check.py --wine   the same, and Wine's 32-bit loader is installed

As a module: why_no_32bit() and why_no_wine32() return None or the reason.
"""

import os
import struct
import subprocess
import sys
import tempfile

WINE32_LOADER = "/usr/lib/wine/wine"
STATUS = 42


def i386_program(status):
    """A static i386 ELF executable whose only work is exit(status)."""
    base, header_size, entry_size = 0x08048000, 52, 32
    # mov eax, 1 (exit); mov ebx, status; int 0x80
    code = bytes([0xB8, 1, 0, 0, 0, 0xBB, status, 0, 0, 0, 0xCD, 0x80])
    size = header_size + entry_size + len(code)
    header = b"\x7fELF" + bytes([1, 1, 1]) + bytes(9)  # 32-bit, little-endian, version 1
    header += struct.pack("<HHIIIIIHHHHHH", 2, 3, 1, base + header_size + entry_size,
                          header_size, 0, 0, header_size, entry_size, 1, 0, 0, 0)
    segment = struct.pack("<IIIIIIII", 1, 0, base, base, size, size, 5, 0x1000)
    return header + segment + code


def why_no_32bit():
    """None when the kernel runs a 32-bit program; otherwise why not."""
    with tempfile.TemporaryDirectory(prefix="kvelta-i386-") as folder:
        path = os.path.join(folder, "exit")
        with open(path, "wb") as f:
            f.write(i386_program(STATUS))
        os.chmod(path, 0o755)
        try:
            code = subprocess.run([path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=10).returncode
        except OSError as error:
            return f"this kernel cannot run 32-bit programs ({error.strerror})"
        except subprocess.TimeoutExpired:
            return "a 32-bit test program did not end"
    if code != STATUS:
        return f"this kernel cannot run 32-bit programs (a test program ended with {code})"
    return None


def why_no_wine32():
    """None when 32-bit Windows programs can run here under Wine; otherwise why not."""
    reason = why_no_32bit()
    if reason is None and not os.access(WINE32_LOADER, os.X_OK):
        reason = (f"Wine's 32-bit loader {WINE32_LOADER} is missing "
                  "(scripts/setup.sh installs wine32)")
    return reason


def main():
    reason = why_no_wine32() if "--wine" in sys.argv[1:] else why_no_32bit()
    if reason:
        print(reason)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
