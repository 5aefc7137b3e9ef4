#!/usr/bin/python3
"""The suite runner's own rules, checked on the runner itself (no Wine needed):
- a run that runs nothing fails;
- a declared skip that did not skip is reported;
- a Wine set-up step that fails is tried once more, and when it fails again the error
  carries what the step printed;
- a 32-bit Windows build on a machine that cannot run 32-bit programs: each test is one
  declared skip with the reason, and no Wine is started for it; the 32-bit check itself
  tells a program the kernel refuses from one that runs.
"""

import contextlib
import io
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")

import i386check
import run_suites
from kvrig.wine import RigError, WineRig


def expect(what, got, wanted):
    if got != wanted:
        raise AssertionError(f"{what}:\n  got    {got!r}\n  wanted {wanted!r}")


def an_empty_run_fails(scratch):
    # A build folder without tests.
    empty = os.path.join(scratch, "empty-build")
    os.makedirs(empty)
    with open(os.path.join(empty, "CMakeCache.txt"), "w") as f:
        f.write("CMAKE_SYSTEM_NAME:INTERNAL=Linux\n")
    open(os.path.join(empty, "CTestTestfile.cmake"), "w").close()
    for args in ([], [empty]):
        done = subprocess.run([sys.executable, os.path.join(TOOLS, "run_suites.py")] + args,
                              capture_output=True, text=True, timeout=60,
                              stdin=subprocess.DEVNULL)
        expect(f"{args}: exit code", done.returncode, 1)
        expect(f"{args}: summary", done.stdout.splitlines()[-1], "0 passed, 1 failed, 0 skipped")


def a_declared_skip_that_did_not_skip_is_reported():
    declared = {"Mouse.Real", "Mouse.Gone"}
    outcome = run_suites.judge(0, [("Mouse.Real", "passed"), ("Mouse.Other", "skipped")],
                               True, {"Mouse.Other"} | declared)
    expect("counts", (outcome.passed, outcome.failed, outcome.skipped), (1, 0, 1))
    notes = run_suites.stale_skip_notes({"Mouse.Other"} | declared,
                                        outcome.declared_skips_taken)
    expect("notes", notes, [
        "Mouse.Gone is declared as an expected skip but did not skip: remove it from "
        "EXPECTED_SKIPS",
        "Mouse.Real is declared as an expected skip but did not skip: remove it from "
        "EXPECTED_SKIPS"])


def a_failed_set_up_step_is_tried_once_more_and_then_shows_its_output(scratch):
    rig = WineRig.__new__(WineRig)  # only its steps, no Wine
    rig.env = dict(os.environ)
    rig.setup_log = os.path.join(scratch, "setup.log")
    marker = os.path.join(scratch, "tried")
    # Fails the first time only, as wineboot once did on a busy machine.
    rig.step("flaky", ["sh", "-c", f"[ -e {marker} ] || {{ touch {marker}; exit 1; }}"])
    try:
        rig.step("broken", ["sh", "-c", "echo first try; echo wine says no; exit 3"])
        raise AssertionError("a step that fails twice passed")
    except RigError as error:
        expect("message", error.args[0], "broken: exit 3, twice")
        expect("output", error.args[1], ["first try", "wine says no"])
    with open(rig.setup_log) as log:
        expect("attempts logged", log.read().count("(once more)"), 2)


def a_32bit_build_that_cannot_run_is_skipped_with_the_reason(scratch):
    build = os.path.join(scratch, "win32-build")
    os.makedirs(build)
    with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
        f.write("CMAKE_SYSTEM_NAME:INTERNAL=Windows\n"
                "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/i686-w64-mingw32-g++-posix\n")
    with open(os.path.join(build, "CTestTestfile.cmake"), "w") as f:
        f.write("add_test(unit_tests /bin/false)\nadd_test(e2e_program_1 /bin/false)\n")
    expect("kind", run_suites.build_kind(build), "wine32")
    reason = "this kernel cannot run 32-bit programs (as told)"
    real = run_suites.why_no_wine32
    run_suites.why_no_wine32 = lambda: reason
    totals, rigs, out = run_suites.Totals(), {}, io.StringIO()
    try:
        with contextlib.redirect_stdout(out):
            run_suites.run_build(build, totals, rigs)
    finally:
        run_suites.why_no_wine32 = real
    expect("counts", (totals.passed, totals.failed, totals.skipped), (0, 0, 2))
    expect("no rig", rigs, {})
    expect("lines", out.getvalue().splitlines(), [
        "skip [wine32] unit_tests: 0 passed, 0 failed, 1 skipped (0.0 s)", "    * " + reason,
        "skip [wine32] e2e_program_1: 0 passed, 0 failed, 1 skipped (0.0 s)", "    * " + reason])

    # A program the kernel will not run is told apart from one that ends as it should.
    program = i386check.i386_program
    try:
        i386check.i386_program = lambda status: b"\x7fELF not a program"
        if i386check.why_no_32bit() is None:
            raise AssertionError("a program that cannot run was taken for 32-bit support")
    finally:
        i386check.i386_program = program
    done = subprocess.run([sys.executable, os.path.join(TOOLS, "i386check.py")],
                          capture_output=True, text=True, timeout=60)
    expect("i386check agrees with its module", (done.returncode, done.stdout.strip()),
           (0, "") if i386check.why_no_32bit() is None else (1, i386check.why_no_32bit()))


def main():
    with tempfile.TemporaryDirectory(prefix="kvelta-runner-") as scratch:
        an_empty_run_fails(scratch)
        a_declared_skip_that_did_not_skip_is_reported()
        a_failed_set_up_step_is_tried_once_more_and_then_shows_its_output(scratch)
        a_32bit_build_that_cannot_run_is_skipped_with_the_reason(scratch)
    print("the runner's rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
