#!/usr/bin/env python3
"""The measuring rig's hidden-cost rows on the polling stand-in, in the suite runner's Wine
rig: the program started by the helper writes its trace lines where the rig reads them, a
close request for its application window hides it and stops its polls, and WM_USER+2
tagged 0x55 shows it and they come again, one "Total" line and eight "Temp" lines each
(the 16-phase board has eight groups)."""

import argparse
import os
import sys
import time
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "measure"))
import measure  # noqa: E402

LIMIT_SECONDS = 90
GROUPS = 8


def wait_for_polls(trace, at_least):
    deadline = time.time() + LIMIT_SECONDS
    while time.time() < deadline:
        lines, polls = measure.trace_counts(trace)
        if polls >= at_least:
            return lines, polls
        time.sleep(0.2)
    raise AssertionError(f"fewer than {at_least} polls within {LIMIT_SECONDS} s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ:
        sys.exit("run this inside the suite runner's Wine rig (tools/run_suites.py)")

    rig = measure.Rig(os.path.abspath(args.build), env=dict(os.environ))
    program = measure.presets(rig.build)["polling"]
    trace = os.path.join(rig.scratch, f"trace-{uuid.uuid4().hex}.log")
    open(trace, "wb").close()
    pid = None
    try:
        pid, visible, painted = rig.launch(program, ["WINEDEBUG=-all,+debugstr"],
                                           stderr_path=trace)
        assert 0 <= visible <= painted, (visible, painted)
        upid = measure.unix_pid(program, rig.prefix)
        assert upid is not None, "the program's Linux process was not found"
        assert measure.wakeups(upid) >= 0

        # The poll at start, then hidden: no poll, whatever the time given.
        _, started = wait_for_polls(trace, 1)
        rig.window_command(program, pid, show=False)
        hidden_lines, hidden_polls = measure.trace_counts(trace)
        time.sleep(7)  # two chances for a timer that kept running to tick
        assert measure.trace_counts(trace) == (hidden_lines, hidden_polls), \
            "the program polled while hidden"

        # Shown again: polls come back, each with its temperature lines.
        rig.window_command(program, pid, show=True)
        lines, polls = wait_for_polls(trace, hidden_polls + 2)
        new_polls = polls - hidden_polls
        new_temps = (lines - hidden_lines) - new_polls
        assert GROUPS * new_polls <= new_temps <= GROUPS * (new_polls + 1), \
            (new_polls, new_temps)
        print(f"started with {started} poll(s); none while hidden; "
              f"{new_polls} after showing, {new_temps} temperature lines")
    finally:
        if pid:
            rig.end(pid)
        rig.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
