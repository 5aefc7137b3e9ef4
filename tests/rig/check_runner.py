#!/usr/bin/python3
"""The suite runner's own rules, checked on the runner itself (no Wine needed):
- a run that runs nothing fails;
- a declared skip that did not skip is reported;
- a Wine set-up step that fails is tried once more, and when it fails again the error
  carries what the step printed.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")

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


def main():
    with tempfile.TemporaryDirectory(prefix="kvelta-runner-") as scratch:
        an_empty_run_fails(scratch)
        a_declared_skip_that_did_not_skip_is_reported()
        a_failed_set_up_step_is_tried_once_more_and_then_shows_its_output(scratch)
    print("the runner's rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
