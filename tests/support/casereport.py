"""The cases of a test script and their GoogleTest-style report.

Every test script (the end-to-end cases, the probe's and the pictures' checks) runs its
cases with run_cases: each case in turn, every failure reported and the next case run
anyway, a line per case on standard output, and the whole in the GoogleTest-style XML file
that GTEST_OUTPUT ("xml:PATH") names, so that the suite runner counts them like any
GoogleTest program's.

    from casereport import run_cases    # tests/support, on every script test's PYTHONPATH
    sys.exit(run_cases([("Sizes", check_sizes), ...], "ArtPictures"))

A case fails by raising: an AssertionError is reported by its text, anything else by its
traceback.
"""

import os
import re
import shutil
import tempfile
import time
import traceback
from xml.sax.saxutils import quoteattr


def run_cases(cases, suite, only=None):
    """Runs each (name, call) pair of cases whose name `only` names (all when it is empty),
    writes the report and returns the exit code: 0 when every case passed."""
    results = []
    for name, call in cases:
        if only and name not in only:
            continue
        started = time.monotonic()
        try:
            call()
            results.append((name, ""))
            print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception as error:  # every failure is reported, the next case still runs
            message = str(error) if isinstance(error, AssertionError) else traceback.format_exc()
            results.append((name, message or type(error).__name__))
            print(f"FAIL {name}\n{message}", flush=True)
    write_report(results, suite)
    return 1 if any(message for _, message in results) else 0


def scratch_cases(cases, context, prefix):
    """(name, call) pairs for functions case_<name>(context, scratch), each called with a
    fresh scratch folder that is removed after it."""

    def in_scratch(case):
        def call():
            scratch = tempfile.mkdtemp(prefix=prefix)
            try:
                case(context, scratch)
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
        return call

    return [(case_name(case), in_scratch(case)) for case in cases]


def case_name(case):
    """A case function's name less its "case_" prefix."""
    name = case.__name__
    return name[len("case_"):] if name.startswith("case_") else name


def report_path():
    """The file GTEST_OUTPUT names, as a Linux path (a Windows drive letter, which the runner
    puts before the path for Windows programs, is dropped), or None."""
    target = os.environ.get("GTEST_OUTPUT", "")
    if not target.startswith("xml:"):
        return None
    path = target[4:]
    if re.match(r"^[A-Za-z]:/", path):
        path = path[2:]
    return path


def write_report(results, suite):
    """Writes (name, failure message or "") pairs as one GoogleTest test suite."""
    path = report_path()
    if path is None:
        return
    if path.endswith("/") or os.path.isdir(path):
        path = os.path.join(path, suite + ".xml")
    failures = sum(1 for _, message in results if message)
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<testsuites tests="{len(results)}" failures="{failures}">\n')
        f.write(f'<testsuite name="{suite}" tests="{len(results)}" failures="{failures}">\n')
        for name, message in results:
            f.write(f'<testcase name="{name}" classname="{suite}"')
            if message:
                f.write(f'>\n<failure message={quoteattr(message)}/>\n</testcase>\n')
            else:
                f.write('/>\n')
        f.write('</testsuite>\n</testsuites>\n')
