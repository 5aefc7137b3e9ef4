#!/usr/bin/env python3
"""Runs every test registered with CTest in one or more build folders and counts them.

Native build folders run as they are. For a Windows build folder the runner first sets up
the Wine rig (kvrig.wine.WineRig, tools/kvrig/wine.py): a throw-away WINEPREFIX in which a
crash ends the program with a failing exit code, a private Xvfb display, a persistent Wine
server and a small hidden-window program that keeps Wine's desktop process alive between
tests. Every step of the set-up is checked; a step that fails is named and the folder's
tests are not run. Every program run under Wine gets KVELTA_THROWAWAY_PREFIX=1, so that
suites touching the registry can refuse to run anywhere else. A 32-bit Windows build runs in
the same prefix, as 64-bit Windows runs 32-bit programs, where the machine runs 32-bit
programs (tools/i386check.py); elsewhere each of its tests counts as one declared skip with
the reason. Each test's line names its build: [native], [wine64] or [wine32].

A set-up step that fails is tried once more (a busy machine can fail a first wineboot);
when it fails again, the report names it and shows what Wine printed.

Each test gets GTEST_OUTPUT=xml:PATH and up to TEST_TIMEOUT_SECONDS. A GoogleTest program
(label "gtest") writes its cases there; a script test may do the same. Then:
- a case that failed counts as failed; a case that skipped itself counts as skipped when
  its test declares it (label "expected-skip:Suite.Case"), otherwise as failed; a declared
  skip that did not skip (the case passed, failed or no longer exists) is reported, so that
  the declaration goes once its reason has;
- a GoogleTest program that ran no case fails, and so does a program that exits non-zero
  after reporting only passed cases (a crash at exit, say);
- a script test without an XML report counts once, passed when it exits 0.
A GoogleTest program labelled "own-process:PATTERN" runs without those cases; the runner
then lists the cases matching PATTERN with --gtest_list_tests and runs each in a process of
its own (an empty list fails).

The last line printed is "N passed, N failed, N skipped" over all folders; the exit code is
non-zero when anything failed. A run that ran nothing (no folder named, no test in them)
counts as one failure: it proves nothing.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from i386check import WINE32_LOADER, why_no_wine32
from kvrig.wine import WINE, RigError, WineRig

TEST_TIMEOUT_SECONDS = 120
OWN_PROCESS_LABEL = "own-process:"
EXPECTED_SKIP_LABEL = "expected-skip:"


class Totals:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0
        self.failures = []


class Outcome:
    """What one run of one test program counted."""

    def __init__(self, passed=0, failed=0, skipped=0, notes=None):
        self.passed = passed
        self.failed = failed
        self.skipped = skipped
        self.notes = notes or []
        self.declared_skips_taken = set()


def build_kind(build_dir):
    """"native", "wine64" or "wine32": what the build folder's programs are."""
    cache = os.path.join(build_dir, "CMakeCache.txt")
    windows = bits32 = False
    with open(cache, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("CMAKE_SYSTEM_NAME:") or line.startswith("CMAKE_TOOLCHAIN_FILE:"):
                if "Windows" in line or "mingw" in line:
                    windows = True
            if "i686-" in line and ("COMPILER" in line.split("=")[0] or
                                    line.startswith("CMAKE_TOOLCHAIN_FILE:")):
                bits32 = True
    if not windows:
        return "native"
    return "wine32" if bits32 else "wine64"


def list_tests(build_dir):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                         capture_output=True, text=True).stdout
    tests = []
    for t in json.loads(out).get("tests", []):
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        labels = props.get("LABELS", [])
        if isinstance(labels, str):
            labels = [labels]
        tests.append({
            "name": t["name"],
            "command": t["command"],
            "cwd": props.get("WORKING_DIRECTORY", build_dir),
            "labels": labels,
        })
    return tests


def read_xml(path):
    """[(case name, verdict)] from a GoogleTest-style XML report, or None without one.
    The verdict is "passed", "failed" or "skipped"."""
    if not os.path.exists(path):
        return None
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return None
    cases = []
    for case in root.iter("testcase"):
        name = case.get("name", "?")
        if case.get("classname"):
            name = case.get("classname") + "." + name
        if case.find("failure") is not None or case.find("error") is not None:
            verdict = "failed"
        elif (case.get("result") in ("skipped", "suppressed") or case.get("status") == "notrun"
              or case.find("skipped") is not None):
            verdict = "skipped"
        else:
            verdict = "passed"
        cases.append((name, verdict))
    return cases


def run_program(name, command, cwd, env, windows, log_dir):
    """Runs one program with its XML report; returns (exit code, cases or None, log path)."""
    xml_path = os.path.join(log_dir, name + ".xml")
    log_path = os.path.join(log_dir, name + ".log")
    os.makedirs(os.path.dirname(xml_path), exist_ok=True)
    for stale in (xml_path, log_path):
        if os.path.exists(stale):
            os.remove(stale)
    test_env = dict(env)
    test_env["GTEST_OUTPUT"] = "xml:" + (("Z:" + xml_path) if windows else xml_path)
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(command, cwd=cwd, env=test_env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            code = proc.wait(timeout=TEST_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            with open(log_path, "ab") as log_again:
                log_again.write(f"\n*** timed out after {TEST_TIMEOUT_SECONDS} s\n".encode())
            code = -1
    return code, read_xml(xml_path), log_path


def judge(code, cases, is_gtest, expected_skips):
    """Counts one run: see the module's description."""
    if cases is None:
        if is_gtest:
            return Outcome(failed=1, notes=[f"no test report (exit {code})"])
        return Outcome(passed=1) if code == 0 else Outcome(failed=1, notes=[f"exit {code}"])
    outcome = Outcome()
    for name, verdict in cases:
        if verdict == "passed":
            outcome.passed += 1
        elif verdict == "failed":
            outcome.failed += 1
        elif name in expected_skips:
            outcome.skipped += 1
            outcome.declared_skips_taken.add(name)
        else:
            outcome.failed += 1
            outcome.notes.append(f"{name} skipped itself unexpectedly")
    if not cases:
        outcome.failed += 1
        outcome.notes.append("ran no test")
    if code != 0 and outcome.failed == 0:
        outcome.failed += 1
        outcome.notes.append(f"exit {code} after its cases passed")
    return outcome


def run_test(test, env, windows, log_dir):
    """Runs one CTest entry; yields (name, Outcome, log path) per process it ran."""
    labels = test["labels"]
    is_gtest = "gtest" in labels
    expected_skips = {l[len(EXPECTED_SKIP_LABEL):] for l in labels
                      if l.startswith(EXPECTED_SKIP_LABEL)}
    code, cases, log_path = run_program(test["name"], test["command"], test["cwd"], env,
                                        windows, log_dir)
    first = judge(code, cases, is_gtest, expected_skips)
    taken = set(first.declared_skips_taken)
    if not any(l.startswith(OWN_PROCESS_LABEL) for l in labels):
        first.notes += stale_skip_notes(expected_skips, taken)
    yield test["name"], first, log_path

    for label in labels:
        if not label.startswith(OWN_PROCESS_LABEL):
            continue
        pattern = label[len(OWN_PROCESS_LABEL):]
        base = [arg for arg in test["command"] if arg != "--gtest_filter=-" + pattern]
        names, list_log = list_cases(test["name"], base, pattern, test["cwd"], env, log_dir)
        if not names:
            yield (test["name"] + "/" + pattern,
                   Outcome(failed=1, notes=[f"--gtest_list_tests found no case for {pattern}"]),
                   list_log)
        for i, case in enumerate(names):
            code, cases, log_path = run_program(test["name"] + "/" + case,
                                                base + ["--gtest_filter=" + case], test["cwd"],
                                                env, windows, log_dir)
            outcome = judge(code, cases, True, expected_skips)
            taken |= outcome.declared_skips_taken
            if i == len(names) - 1:
                outcome.notes += stale_skip_notes(expected_skips, taken)
            yield test["name"] + "/" + case, outcome, log_path


def stale_skip_notes(expected_skips, taken):
    """A note per declared skip that no run of the test took."""
    return [f"{name} is declared as an expected skip but did not skip: "
            "remove it from EXPECTED_SKIPS" for name in sorted(expected_skips - taken)]


def list_cases(name, command, pattern, cwd, env, log_dir):
    """The cases of a GoogleTest program that match a filter, from --gtest_list_tests."""
    log_path = os.path.join(log_dir, name + ".list")
    # Output goes to a file, not a pipe: Wine's helper processes may hold a pipe open.
    with open(log_path, "wb") as log:
        try:
            code = subprocess.run(command + ["--gtest_list_tests", "--gtest_filter=" + pattern],
                                  cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=subprocess.STDOUT, timeout=TEST_TIMEOUT_SECONDS,
                                  start_new_session=True).returncode
        except subprocess.TimeoutExpired:
            code = -1
    if code != 0:
        return [], log_path
    names = []
    suite = None
    with open(log_path, encoding="utf-8", errors="replace") as listing:
        for line in listing:
            line = line.rstrip("\r\n")
            if not line.strip():
                continue
            if not line.startswith(" "):
                suite = line.split("#")[0].strip()
            elif suite:
                names.append(suite + line.split("#")[0].strip())
    return names, log_path


def print_outcome(kind, name, outcome, seconds, log_path, totals, verdict=None):
    totals.passed += outcome.passed
    totals.failed += outcome.failed
    totals.skipped += outcome.skipped
    verdict = verdict or ("FAIL" if outcome.failed else "ok  ")
    print(f"{verdict} [{kind}] {name}: {outcome.passed} passed, {outcome.failed} failed, "
          f"{outcome.skipped} skipped ({seconds:.1f} s)", flush=True)
    for note in outcome.notes:
        print("    * " + note)
    if outcome.failed:
        totals.failures.append(f"[{kind}] {name}")
        if log_path and os.path.exists(log_path):
            with open(log_path, encoding="utf-8", errors="replace") as log:
                lines = log.read().splitlines()
            for line in lines[-60:]:
                print("    | " + line)


def run_build(build_dir, totals, rig_holder, only=None):
    build_dir = os.path.abspath(build_dir)
    kind = build_kind(build_dir)
    windows = kind != "native"
    env = dict(os.environ)
    cannot_run = why_no_wine32() if kind == "wine32" else None
    if cannot_run:
        for test in list_tests(build_dir):
            if only is None or only.search(test["name"]):
                print_outcome(kind, test["name"], Outcome(skipped=1, notes=[cannot_run]), 0.0,
                              None, totals, verdict="skip")
        return
    if windows:
        if rig_holder.get("rig") is None:
            started = time.time()
            try:
                rig_holder["rig"] = WineRig(build_dir)
            except RigError as error:
                print_outcome(kind, "Wine set-up", Outcome(failed=1, notes=[error.args[0]]),
                              time.time() - started, None, totals)
                return
            print(f"wine rig ready in {time.time() - started:.1f} s "
                  f"(display {rig_holder['rig'].env.get('DISPLAY', 'none')})", flush=True)
        env = rig_holder["rig"].env
    log_dir = os.path.join(build_dir, "test-logs")
    os.makedirs(log_dir, exist_ok=True)
    for test in list_tests(build_dir):
        if only is not None and not only.search(test["name"]):
            continue
        started = time.time()
        for name, outcome, log_path in run_test(test, env, windows, log_dir):
            print_outcome(kind, name, outcome, time.time() - started, log_path, totals)
            started = time.time()


def check_counts_as_failed(what, command, is_gtest):
    """Proves the runner: a program of the given kind must count as one failure."""
    log_dir = tempfile.mkdtemp(prefix="kvelta-selftest-")
    windows = command[0] in (WINE, WINE32_LOADER)
    try:
        code, cases, _ = run_program("self-test", command, os.getcwd(), dict(os.environ),
                                     windows, log_dir)
    finally:
        shutil.rmtree(log_dir, ignore_errors=True)
    outcome = judge(code, cases, is_gtest, set())
    if outcome.failed == 1 and outcome.passed == 0:
        print(f"a {what} counts as failed ({'; '.join(outcome.notes)})")
        return 0
    print(f"a {what} counted as {outcome.passed} passed, {outcome.failed} failed",
          file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dirs", nargs="*")
    parser.add_argument("--check-crash", metavar="EXE",
                        help="run one crashing Windows program and expect it to count as failed")
    parser.add_argument("--check-zero-tests", nargs="+", metavar="ARG",
                        help="run one GoogleTest program (with its emulator, if any) that has "
                             "no test and expect it to count as failed")
    parser.add_argument("--only", metavar="REGEX",
                        help="run only the tests whose CTest name matches (for a quick loop)")
    args = parser.parse_args()
    if args.check_crash:
        return check_counts_as_failed("crashing program", [WINE, args.check_crash], False)
    if args.check_zero_tests:
        return check_counts_as_failed("program without tests", args.check_zero_tests, True)

    totals = Totals()
    rig_holder = {}
    try:
        for build_dir in args.build_dirs:
            run_build(build_dir, totals, rig_holder,
                      re.compile(args.only) if args.only else None)
    finally:
        if rig_holder.get("rig") is not None:
            rig_holder["rig"].close()
    if totals.passed + totals.failed + totals.skipped == 0:
        print("run_suites: nothing ran (name the build folders to test)", file=sys.stderr)
        totals.failed += 1
        totals.failures.append("an empty run")
    if totals.failures:
        print("failed: " + ", ".join(totals.failures))
    print(f"{totals.passed} passed, {totals.failed} failed, {totals.skipped} skipped")
    return 1 if totals.failed else 0


if __name__ == "__main__":
    sys.exit(main())
