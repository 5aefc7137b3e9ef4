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
import struct
import subprocess
import sys

from casereport import run_cases, scratch_cases

SIXTEEN_PHASES = """enabled: yes
phases: 16
phases per group: 2
phase mode: 1 (Surgent Phase Performance Mode)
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
phase mode: unreadable
""" + "".join(f"group {g}: off, no reading\n" for g in range(8))

# The last line: what the program will do, and why.
RUNS = "verdict: K.Velta will run: the firmware has the feature enabled.\n"
RUNS_WITHOUT_DEVICE = ("verdict: K.Velta will run: the firmware has the feature enabled, but "
                       "without the device it reads no temperature.\n")
DENIED = ("verdict: K.Velta will not run: the firmware refuses it (access denied); start it "
          "as administrator.\n")
MISSING = ("verdict: K.Velta will not run: the firmware's service library or device was not "
           "found (see above).\n")
DISABLED = ("verdict: K.Velta will not run: the firmware reports the feature disabled (the "
            "BIOS setting turns it on).\n")

TRACE_LINE = re.compile(r'OutputDebugStringA "(.*)"\s*$')


# The system's texts for the errors of a device or a library that does not open (Wine's
# wording).
ERROR_TEXTS = {2: "File not found", 5: "Access denied", 126: "Module not found",
               193: "Bad EXE format for %1"}


def system_error(probe, error):
    """"system error E", and its text where the system has one (Windows)."""
    text = f": {ERROR_TEXTS[error]}" if probe.wine else ""
    return f"system error {error}{text}"


def not_opened(probe, error):
    """What the device line says after "device: " when the device did not open."""
    return "not opened" if error == 0 else f"not opened ({system_error(probe, error)})"


def board_lines(board, device="opened", verdict=RUNS):
    """The lines after the readings when the probe reads a simulated board."""
    return f"board file: {board}\ndevice: {device}\n{verdict}"


def board_trace(board):
    return f"~~~K.Velta Simulated board: {board}\r\n"


def windows_path(path):
    """A Linux path as a program under Wine sees it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


SYSTEM_LIBRARY = "C:\\windows\\system32\\VMACPI.DLL"


def not_loaded(probe, *attempts):
    """The library line when no place held a library that loads: (path, error) each."""
    tried = "; ".join(f"{path}: {system_error(probe, error)}" for path, error in attempts)
    return f"service library: not loaded ({tried})\n"


def no_device_line(probe):
    """The device line on a machine without the device: under Wine the system names the
    device it did not find; elsewhere there is no device to ask."""
    return f"device: {not_opened(probe, 2 if probe.wine else 0)}\n"


def no_hardware_lines(probe, exe=None):
    """The lines after the readings on a machine without the firmware."""
    if not probe.wine:
        return "service library: none on this system\n" + no_device_line(probe) + MISSING
    beside = os.path.join(os.path.dirname(exe or probe.exe), "VMACPI.DLL")
    return not_loaded(probe, (windows_path(beside), 126), (SYSTEM_LIBRARY, 126)) + \
        no_device_line(probe) + MISSING


class Probe:
    def __init__(self, args):
        self.exe = os.path.abspath(args.probe)
        self.boards = os.path.abspath(args.boards)
        self.wine = args.wine
        self.fake_library = args.fake_library
        self.partial_library = args.partial_library
        self.root = args.root
        with open(self.exe, "rb") as f:
            head = f.read(4096)
        self.bits32 = head[:2] == b"MZ" and struct.unpack_from(
            "<H", head, struct.unpack_from("<I", head, 0x3C)[0] + 4)[0] == 0x014C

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
    verdicts = {0: RUNS, 1: DISABLED}
    for name, exit_code, head, part in cases:
        board = os.path.join(probe.boards, name)
        code, out, errors, _ = probe.run(board)
        expect(name + " exit code", code, exit_code)
        expect(name + " errors", errors, [])
        if head not in out or part not in out:
            raise AssertionError(f"{name}: output lacks {head!r} or {part!r}:\n{out}")
        if len(out.splitlines()) != 15 or not out.endswith(
                board_lines(board, verdict=verdicts[exit_code])):
            raise AssertionError(f"{name}: the last lines do not name the board and the "
                                 f"verdict:\n{out}")


def case_a_device_that_refuses_the_program_is_named(probe, scratch):
    # The library answers and the feature is on; the device is there but refuses this
    # process, as it does a start without administrator rights: the program shows its
    # rights warning, so the probe says it will not run. No group has a reading.
    board = os.path.join(probe.boards, "access-denied.board")
    code, out, errors, _ = probe.run(board)
    expect("exit code", code, 1)
    expect("errors", errors, [])
    expect("output", out, "enabled: yes\nphases: 16\nphases per group: 2\n"
           "phase mode: 1 (Surgent Phase Performance Mode)\n" +
           "".join(f"group {g}: on, no reading\n" for g in range(8)) +
           board_lines(board, not_opened(probe, 5), DENIED))


def case_failed_group_is_not_traced(probe, scratch):
    board = os.path.join(scratch, "failing.board")
    with open(board, "w") as f:
        f.write("feature_enable = 1\ngroup_count = 2\ngroup_map = 0x11\n"
                "rbec = 30 33 0 0 0 0 0 0\nrbec_fail = 1\n")
    code, out, errors, trace = probe.run(board)
    expect("exit code", code, 0)
    # The failed group has no reading: it says so instead of a deviation from nothing, and
    # the average is that of the good readings.
    if "group 0: on, deviation 0\ngroup 1: on, no reading\n" not in out:
        raise AssertionError("output:\n" + out)
    if probe.wine:
        expect("trace", trace, [board_trace(board), "~~~K.Velta Temp:30\r\n"] +
               ["~~~K.Velta Temp:0\r\n"] * 6 + ["~~~K.Velta Total:60 Count:2 Avg:30\r\n"])


def case_help_says_what_it_prints(probe, scratch):
    done = subprocess.run(([probe.wine] if probe.wine else []) + [probe.exe, "--help"],
                          capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
    expect("--help: exit code", done.returncode, 0)
    for needed in ("enabled:", "phase mode:", "no reading", "service library:", "193",
                   "device:", "verdict:", "Exit code: 0 when K.Velta will run"):
        if needed not in done.stdout:
            raise AssertionError(f"--help does not mention {needed!r}:\n{done.stdout}")
    done = subprocess.run(([probe.wine] if probe.wine else []) + [probe.exe, "--frobnicate"],
                          capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
    expect("an unknown argument: exit code", done.returncode, 2)
    if "Usage: kvelta-probe" not in done.stderr:
        raise AssertionError(f"an unknown argument: no usage on standard error: {done.stderr!r}")


def case_the_verdict_and_the_phase_mode_say_what_the_program_will_do(probe, scratch):
    items = "feature_enable = {}\ngroup_count = 2\ngroup_map = 0x11\nrbec = 40 42 0 0 0 0 0 0\n"
    cases = [
        ("no library", "library = absent\n", 1, "phase mode: unreadable", MISSING),
        ("no device, no items", "device = absent\n", 1, "phase mode: unreadable", MISSING),
        ("no device, the feature on", items.format(1) + "phase_mode = 0\ndevice = absent\n",
         0, "phase mode: 0 (Power Saving Mode)", RUNS_WITHOUT_DEVICE),
        ("no device, the feature off", items.format(0) + "phase_mode = 1\ndevice = absent\n",
         1, "phase mode: 1 (Surgent Phase Performance Mode)", DISABLED),
        ("the mode item missing", items.format(1), 0, "phase mode: unreadable", RUNS),
    ]
    for name, text, exit_code, mode, verdict in cases:
        board = os.path.join(scratch, name.replace(" ", "-").replace(",", "") + ".board")
        with open(board, "w") as f:
            f.write(text)
        code, out, errors, _ = probe.run(board)
        expect(f"{name}: exit code", code, exit_code)
        expect(f"{name}: errors", errors, [])
        lines = out.splitlines(keepends=True)
        expect(f"{name}: phase mode", lines[3], mode + "\n")
        expect(f"{name}: verdict", lines[-1], verdict)


def case_malformed_board(probe, scratch):
    board = os.path.join(scratch, "malformed.board")
    with open(board, "w") as f:
        f.write("feature_enable = 1\n\n# groups\ngroup_count = eight\n")
    code, out, errors, trace = probe.run(board)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + board_lines(board, not_opened(probe, 2), MISSING))
    expect("errors", errors, [f'kvelta: board file "{board}", line 4: group_count: "eight" is '
                              'not a 32-bit number (decimal or 0x hex) (no firmware library, '
                              'no device)'])
    if probe.wine:
        expect("trace", trace, [board_trace(board), "~~~K.Velta Total:0 Count:0 Avg:0\r\n"])


def case_missing_board(probe, scratch):
    board = os.path.join(scratch, "not-there.board")
    code, out, errors, _ = probe.run(board)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + board_lines(board, not_opened(probe, 2), MISSING))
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
phase mode: 1 (Surgent Phase Performance Mode)
group 0: on, no reading
group 1: on, no reading
""" + "".join(f"group {g}: off, no reading\n" for g in range(2, 8))


def case_library_in_current_directory_is_ignored(probe, scratch):
    current = os.path.join(scratch, "current")
    os.makedirs(current)
    shutil.copy(probe.fake_library, os.path.join(current, "VMACPI.DLL"))
    code, out, _, trace = probe.run(None, cwd=current)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + no_hardware_lines(probe))
    if FAKE_STARTED in trace:
        raise AssertionError("the library in the current directory was loaded")


def installed_beside(probe, scratch, library):
    """A copy of the probe in a folder of its own with a VMACPI.DLL beside it (a file to
    copy, or the bytes it holds); (the copy, the library's path)."""
    folder = os.path.join(scratch, "installed")
    os.makedirs(folder)
    exe = os.path.join(folder, "kvelta-probe.exe")
    shutil.copy(probe.exe, exe)
    placed = os.path.join(folder, "VMACPI.DLL")
    if isinstance(library, bytes):
        with open(placed, "wb") as f:
            f.write(library)
    else:
        shutil.copy(library, placed)
    return exe, placed


def case_library_beside_the_program(probe, scratch):
    exe, placed = installed_beside(probe, scratch, probe.fake_library)
    code, out, _, trace = probe.run(None, exe=exe, cwd=scratch)
    expect("output", out, FAKE_BOARD + "service library: loaded from " +
           windows_path(placed) + "\n" + no_device_line(probe) + RUNS_WITHOUT_DEVICE)
    expect("exit code", code, 0)
    # Every temperature request fails (no device): no Temp lines, both groups count.
    expect("trace", trace, [FAKE_STARTED, "~~~K.Velta Total:0 Count:2 Avg:0\r\n"])


def case_library_in_the_system_folder(probe, scratch):
    # A 32-bit program's system folder is the 32-bit one, as on 64-bit Windows.
    system = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows",
                          "syswow64" if probe.bits32 else "system32")
    placed = os.path.join(system, "VMACPI.DLL")
    shutil.copy(probe.fake_library, placed)
    try:
        code, out, _, trace = probe.run(None, cwd=scratch)
    finally:
        os.remove(placed)
    expect("output", out, FAKE_BOARD + "service library: loaded from " + SYSTEM_LIBRARY +
           "\n" + no_device_line(probe) + RUNS_WITHOUT_DEVICE)
    expect("exit code", code, 0)
    if FAKE_STARTED not in trace:
        raise AssertionError("the library in the system folder was not loaded")


def case_library_of_the_wrong_kind_is_named(probe, scratch):
    # What a 32-bit library beside the 64-bit program looks like to the loader: a file by
    # the right name that it cannot take (system error 193). The probe names it, and the
    # system folder it tried next, so "enabled: no" is not mistaken for a disabled feature.
    exe, placed = installed_beside(probe, scratch, b"not a library")
    code, out, _, _ = probe.run(None, exe=exe, cwd=scratch)
    expect("exit code", code, 1)
    expect("output", out, NOTHING + not_loaded(
        probe, (windows_path(placed), 193), (SYSTEM_LIBRARY, 126)) +
        no_device_line(probe) + MISSING)


def case_a_library_without_the_ordinals_is_named(probe, scratch):
    # A library of the right bitness by the right name that exports only ordinals 1-3.
    exe, placed = installed_beside(probe, scratch, probe.partial_library)
    code, out, _, _ = probe.run(None, exe=exe, cwd=scratch)
    expect("exit code", code, 1)
    lines = out.splitlines(keepends=True)
    expect("library line", lines[-3],
           "service library: loaded from " + windows_path(placed) +
           ", but it lacks the ordinals K.Velta binds: 5, 6, 7, 9, 10, 11\n")
    expect("verdict", lines[-1], MISSING)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--boards", required=True)
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--wine")
    parser.add_argument("--fake-library")
    parser.add_argument("--partial-library", help="a stand-in that lacks ordinals")
    args = parser.parse_args()
    probe = Probe(args)

    cases = [case_sixteen_phases, case_other_boards, case_a_device_that_refuses_the_program_is_named,
             case_failed_group_is_not_traced, case_help_says_what_it_prints,
             case_the_verdict_and_the_phase_mode_say_what_the_program_will_do,
             case_malformed_board, case_missing_board, case_no_board_no_hardware]
    if args.fake_library:
        cases += [case_library_in_current_directory_is_ignored, case_library_beside_the_program,
                  case_library_in_the_system_folder]
    if args.partial_library:
        cases += [case_a_library_without_the_ordinals_is_named]
    if args.wine:
        cases += [case_library_of_the_wrong_kind_is_named]
    return run_cases(scratch_cases(cases, probe, "kvelta-probe-"), "ProbeTest")


if __name__ == "__main__":
    sys.exit(main())
