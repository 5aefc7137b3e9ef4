"""The window commands other processes send K.Velta, as they go over the wire.

A command is a message to the program's main window (class MAIN_CLASS, title MAIN_TITLE)
whose wParam carries TAG in its low byte; lParam is 0. The program reads them in
app/shell/WindowCommand.h (ReadMainFormCommand), and a test there proves it reads these numbers.

This module is the one place the scripts take them from. The installer's script gets them
as an NSIS include and the C++ test as a header, both written from here at build time:

    python3 tools/kvrig/windowcommands.py --nsis FILE
    python3 tools/kvrig/windowcommands.py --cpp FILE
"""

import argparse
import sys

WM_USER = 0x0400
TAG = 0x55

EXIT = WM_USER + 0
MINIMIZE = WM_USER + 1
SHOW = WM_USER + 2
# What a second start sends the first: it shows the window as SHOW does.
WAKE = WM_USER + 3
FOREGROUND = WM_USER + 6

MAIN_CLASS = "TMainForm"
MAIN_TITLE = "K.Velta"


def nsis_include():
    """The installer's defines (installer/kvelta.nsi); it sends the exit command."""
    return (f"; K.Velta's window commands (written from tools/kvrig/windowcommands.py).\n"
            f'!define MAIN_CLASS "{MAIN_CLASS}"\n'
            f'!define MAIN_TITLE "{MAIN_TITLE}"\n'
            f"!define WM_EXIT_COMMAND {EXIT:#06x}\n"
            f"!define COMMAND_TAG {TAG:#04x}\n")


def cpp_header():
    """The numbers as the C++ test that compares them with the program's reading sees them."""
    return ("#pragma once\n"
            "// K.Velta's window commands as the scripts send them (written from\n"
            "// tools/kvrig/windowcommands.py).\n"
            "namespace sent {\n"
            f"constexpr unsigned kUser = {WM_USER:#06x};\n"
            f"constexpr unsigned kTag = {TAG:#04x};\n"
            f"constexpr unsigned kExit = {EXIT:#06x};\n"
            f"constexpr unsigned kMinimize = {MINIMIZE:#06x};\n"
            f"constexpr unsigned kShow = {SHOW:#06x};\n"
            f"constexpr unsigned kWake = {WAKE:#06x};\n"
            f"constexpr unsigned kForeground = {FOREGROUND:#06x};\n"
            "} // namespace sent\n")


def write_if_changed(path, text):
    """Leaves a file that already says this alone, so that nothing built from it is redone."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description="writes the window commands for another language")
    parser.add_argument("--nsis", metavar="FILE", help="the installer's include")
    parser.add_argument("--cpp", metavar="FILE", help="the C++ test's header")
    args = parser.parse_args()
    if not (args.nsis or args.cpp):
        parser.error("name --nsis FILE or --cpp FILE")
    if args.nsis:
        write_if_changed(args.nsis, nsis_include())
    if args.cpp:
        write_if_changed(args.cpp, cpp_header())
    return 0


if __name__ == "__main__":
    sys.exit(main())
