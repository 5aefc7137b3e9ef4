#!/usr/bin/python3
"""Runs kvelta-probe against board files and checks what it prints and how it exits.

Natively the probe runs as it is. With --wine it runs under Wine with debug-string output
on, and the trace lines it sends to the debugger are checked as well; with --fake-library
it also checks where the program loads the firmware service library from: beside the
program or from the system folder, never from the current directory, and that its last
lines tell a person where the library came from or why it did not load.

Each case is reported in a GoogleTest-style XML file when GTEST_OUTPUT names one.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

from casereport import run_cases, scratch_cases

SIXTEEN_PHASES = """enabled: yes
phases: 16
phases per group: 2
group 0: on, deviation 0
group 1: on, deviation 2
group 2: on, deviation -1
group 3: on, deviation 1
group 4: on, deviation 3
group 5: on, deviation -2
group 6: on, deviation 0
group 7: on, deviation 1
"""

NOTHING = """enabled: no
phases: 0
phases per group: 0
""" + "".join(f"group {g}: off, deviation 0\n" for g in range(8))

TRACE_LINE = re.compile(r'OutputDebugStringA "(.*)"\s*$')


# The system's texts for the errors a device that does not open gives (Wine's wording).
ERROR_TEXTS = {2: "File not found", 5: "Access denied"}


def not_opened(probe, error):
    """What the device line says after "device: " when the device did not open: the
    system's error number, and its text where the system has one (Windows)."""
    if error == 0:
        return "not opened"
    text = f": {ERROR_TEXTS[error]}" if probe.wine else ""
    return f"not opened (system error {error}{text})"


def board_lines(board, device="opened"):
    """The lines after the readings when the probe reads a simulated board."""
    return f"board file: {board}\ndevice: {device}\n"


def board_trace(board):
    return f"~~~K.Velta Simulated board: {board}\r\n"


def windows_path(path):
    """A Linux path as a program under Wine sees it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


SYSTEM_LIBRARY = "C:\\windows\\system32\\VMACPI.DLL"


def not_loaded(*attempts):
    """The library line when no place held a library that loads: (path, error) each."""
    tried = "; ".join(f"{path}: system error {error}" for path, error in attempts)
    return f"service library: not loaded ({tried})\n"


def no_device_line(probe):
    """The device line on a machine without the device: under Wine the system names the
    device it did not find; elsewhere there is no device to ask."""
    return f"device: {not_opened(probe, 2 if probe.wine else 0)}\n"


def no_hardware_lines(probe, exe=None):
    """The lines after the readings on a machine without the firmware."""
    if not probe.wine:
        return "service library: none on this system\n" + no_device_line(probe)
    beside = os.path.join(os.path.dirname(exe or probe.exe), "VMACPI.DLL")
    return not_loaded((windows_path(beside), 126), (SYSTEM_LIBRARY, 126)) + \
        no_device_line(probe)


class Probe:
    def __init__(self, args):
        self.exe = os.path.abspath(args.probe)
        self.boards = os.path.abspath(args.boards)
        self.wine = args.wine
        self.fake_library = args.fake_library
        self.root = args.root

    def run(self, board=None, exe=None, cwd=None):
        """(exit code, stdout, stderr lines that are not trace lines, trace lines)."""
        env = dict(os.environ)
        env.pop("KVELTA_BOARD", None)
        if board is not None:
            env["KVELTA_BOARD"] = board
        command = [exe or self.exe]
        if self.wine:
            env["WINEDEBUG"] = "-all,+debugstr"
            command = [self.wine] + command
        done = subprocess.run(command, cwd=cwd or self.root, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        stdout = done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        errors, trace = [], []
        for line in done.stderr.decode("utf-8", "replace").splitlines():
            match = TRACE_LINE.search(line)
            if match:
                trace.append(match.group(1).replace("\\r", "\r").replace("\\n", "\n"))
            elif line.strip():
                errors.append(line)
        return done.returncode, stdout, errors, trace


def expect(what, got, wanted):
    if got != wanted:
        raise AssertionError(f"{what}:\n  got    {got!r}\n  wanted {wanted!r}")


def case_sixteen_phases(probe, scratch):
    # As a board owner would run it, from the source tree.
    board = "boards/16-phases.board"
    code, out, errors, trace = probe.run(board)
    expect("output", out, SIXTEEN_PHASES + board_lines(board))
    expect("exit code", code, 0)
    expect("errors", errors, [])
    if probe.wine:
        raws = [45, 47, 44, 46, 48, 43, 45, 46]
        expect("trace", trace, [board_trace(board)] +
               [f"~~~K.Velta Temp:{r}\r\n" for r in raws] +
               ["~~~K.Velta Total:364 Count:8 Avg:45\r\n"])


def case_other_boards(probe, scratch):
    cases = [("20-phases.board", 0, "phases: 20\nphases per group: 4\n",
              "group 4: on, deviation -1\ngroup 5: off, deviation -52\n"),
             ("8-phases.board", 0, "phases: 8\nphases per group: 2\n",
              "group 3: on, deviation 1\ngroup 4: off, deviation -39\n"),
             ("feature-disabled.board", 1, "enabled: no\nphases: 16\nphases per group: 2\n",
              "group 7: on, deviation 1\n")]
    for name, exit_code, head, part in cases:
        board = os.path.join(probe.boards, name)
        code, out, errors, _ = probe.run(board)
        expect(name + " exit code", code, exit_code)
        expect(name + " errors", errors, [])
        if head not in out or part not in out:
            raise AssertionError(f"{name}: output lacks {head!r} or {part!r}:\n{out}")
        if len(out.splitlines()) != 13 or not out.endswith(board_lines(board)):
            raise AssertionError(f"{name}: the two last lines do not name the board:\n{out}")


def case_a_device_that_refuses_the_program_is_named(probe, scratch):
    # The library answers and the feature is on; the device is there but refuses this
    # process, as it does a start without administrator rights.
    board = os.path.join(probe.boards, "access-denied.board")
    code, out, errors, _ = probe.run(board)
    expect("exit code", code, 0)
    expect("errors", errors, [])
    expect("output", out, "enabled: yes\nphases: 16\nphases per group: 2\n" +
           "".join(f"group {g}: on, deviation 0\n" for g in range(8)) +
           board_lines(board, not_opened(probe, 5)))


def case_failed_group_is_not_traced(probe, scratch):
    board = os.path.join(scratch, "failing.board")
    with open(board, "w") as f:
        f.write("feature_enable = 1\ngroup_count = 2\ngroup_map = 0x11\n"
                "rbec = 30 33 0 0 0 0 0 0\nrbec_fail = 1\n")
    code, out, errors, trace = probe.run(board)
    expect("exit code", code, 0)
    # The failed group has no reading from before: it stands at the average of the good
    # readings of the groups that are on, and shifts no bar.
    if "group 0: on, deviation 0\ngroup 1: on, deviation 0\n" not in out:
        raise AssertionError("output:\n" + out)
    if probe.wine:
        expect("trace", trace, [board_trace(board), "~~~K.Velta Temp:30\r\n"] +
               ["~~~K.Velta Temp:0\r\n"] * 6 + ["~~~K.Velta Total:60 Count:2 Avg:30\r\n"])


def case_malformed_board(probe, scratch):
    board = os.path.join(scratch, "malformed.board")
    with open(board, "w") as f:
        f.write("feature_enable = 1\n\n# groups\ngroup_count = eight\n")
    code, out, errors, trace = probe.run(board)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + board_lines(board, not_opened(probe, 2)))
    expect("errors", errors, [f'kvelta: board file "{board}", line 4: group_count: "eight" is '
                              'not a 32-bit number (decimal or 0x hex) (no firmware library, '
                              'no device)'])
    if probe.wine:
        expect("trace", trace, [board_trace(board), "~~~K.Velta Total:0 Count:0 Avg:0\r\n"])


def case_missing_board(probe, scratch):
    board = os.path.join(scratch, "not-there.board")
    code, out, errors, _ = probe.run(board)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + board_lines(board, not_opened(probe, 2)))
    expect("errors", errors, [f'kvelta: board file "{board}": cannot be read '
                              '(no firmware library, no device)'])


def case_no_board_no_hardware(probe, scratch):
    code, out, errors, trace = probe.run(None)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + no_hardware_lines(probe))
    expect("errors", errors, [])
    if probe.wine:
        expect("trace", trace, ["~~~K.Velta Total:0 Count:0 Avg:0\r\n"])


FAKE_STARTED = "fake service library: start-up\r\n"
FAKE_BOARD = """enabled: yes
phases: 4
phases per group: 2
group 0: on, deviation 0
group 1: on, deviation 0
""" + "".join(f"group {g}: off, deviation 0\n" for g in range(2, 8))


def case_library_in_current_directory_is_ignored(probe, scratch):
    current = os.path.join(scratch, "current")
    os.makedirs(current)
    shutil.copy(probe.fake_library, os.path.join(current, "VMACPI.DLL"))
    code, out, _, trace = probe.run(None, cwd=current)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + no_hardware_lines(probe))
    if FAKE_STARTED in trace:
        raise AssertionError("the library in the current directory was loaded")


def case_library_beside_the_program(probe, scratch):
    folder = os.path.join(scratch, "installed")
    os.makedirs(folder)
    exe = os.path.join(folder, "kvelta-probe.exe")
    shutil.copy(probe.exe, exe)
    shutil.copy(probe.fake_library, os.path.join(folder, "VMACPI.DLL"))
    code, out, _, trace = probe.run(None, exe=exe, cwd=scratch)
    expect("output", out, FAKE_BOARD + "service library: loaded from " +
           windows_path(os.path.join(folder, "VMACPI.DLL")) + "\n" + no_device_line(probe))
    expect("exit code", code, 0)
    # Every temperature request fails (no device): no Temp lines, both groups count.
    expect("trace", trace, [FAKE_STARTED, "~~~K.Velta Total:0 Count:2 Avg:0\r\n"])


def case_library_in_the_system_folder(probe, scratch):
    system = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32")
    placed = os.path.join(system, "VMACPI.DLL")
    shutil.copy(probe.fake_library, placed)
    try:
        code, out, _, trace = probe.run(None, cwd=scratch)
    finally:
        os.remove(placed)
    expect("output", out, FAKE_BOARD + "service library: loaded from " + SYSTEM_LIBRARY +
           "\n" + no_device_line(probe))
    expect("exit code", code, 0)
    if FAKE_STARTED not in trace:
        raise AssertionError("the library in the system folder was not loaded")


def case_library_of_the_wrong_kind_is_named(probe, scratch):
    # What a 32-bit library beside the 64-bit program looks like to the loader: a file by
    # the right name that it cannot take (system error 193). The probe names it, and the
    # system folder it tried next, so "enabled: no" is not mistaken for a disabled feature.
    folder = os.path.join(scratch, "installed")
    os.makedirs(folder)
    exe = os.path.join(folder, "kvelta-probe.exe")
    shutil.copy(probe.exe, exe)
    with open(os.path.join(folder, "VMACPI.DLL"), "wb") as f:
        f.write(b"not a library")
    code, out, _, _ = probe.run(None, exe=exe, cwd=scratch)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + not_loaded(
        (windows_path(os.path.join(folder, "VMACPI.DLL")), 193), (SYSTEM_LIBRARY, 126)) +
        no_device_line(probe))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--boards", required=True)
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--wine")
    parser.add_argument("--fake-library")
    args = parser.parse_args()
    probe = Probe(args)

    cases = [case_sixteen_phases, case_other_boards, case_a_device_that_refuses_the_program_is_named,
             case_failed_group_is_not_traced,
             case_malformed_board, case_missing_board, case_no_board_no_hardware]
    if args.fake_library:
        cases += [case_library_in_current_directory_is_ignored, case_library_beside_the_program,
                  case_library_in_the_system_folder]
    if args.wine:
        cases += [case_library_of_the_wrong_kind_is_named]
    return run_cases(scratch_cases(cases, probe, "kvelta-probe-"), "ProbeTest")


if __name__ == "__main__":
    sys.exit(main())
