#!/usr/bin/env python3
"""The Linux side of the measuring rig (tools/measure/measure.py): counting the program's
trace lines in Wine's debugger output, its wake-ups and memory in /proc, and finding the
Linux process of a Windows program."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from measure import measure  # tools/measure/measure.py

# The debugger channel as Wine writes it: quoted, with CR LF shown as four characters.
TRACE = r'''0114:warn:debugstr:OutputDebugStringA "~~~K.Velta Temp:45\r\n"
0114:warn:debugstr:OutputDebugStringA "~~~K.Velta Temp:175\r\n"
0114:fixme:ntdll:NtQueryInformationProcess ProcessHandleCount stub
0114:warn:debugstr:OutputDebugStringA "~~~K.Velta Total:92 Count:2 Avg:46\r\n"
0114:warn:debugstr:OutputDebugStringA "something else\r\n"
0114:warn:debugstr:OutputDebugStringA "~~~K.Velta Temp:46\r\n"
0114:warn:debugstr:OutputDebugStringA "~~~K.Velta Total:46 Count:1 Avg:46\r\n"
'''


class TraceLines(unittest.TestCase):
    def test_counts_the_program_lines_and_one_poll_per_total_line(self):
        with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as f:
            f.write(TRACE)
        try:
            self.assertEqual(measure.trace_counts(f.name), (5, 2))
        finally:
            os.remove(f.name)


class LinuxSide(unittest.TestCase):
    def test_thread_switches_count_each_time_a_thread_blocked(self):
        before = measure.thread_switches(os.getpid())
        for _ in range(20):
            time.sleep(0.002)
        self.assertGreaterEqual(measure.thread_switches(os.getpid()) - before, 20)

    def test_a_wake_up_is_a_rise_after_a_quiet_step(self):
        cases = [
            ([], 0),
            ([5], 0),
            ([5, 5, 5, 5], 0),
            ([5, 9], 1),
            ([5, 9, 14, 20], 1),          # one long burst of work
            ([5, 9, 9, 12, 12, 12, 13], 3),
            ([5, 5, 6, 6, 7, 7, 8], 3),   # a timer every other step
        ]
        for readings, bursts in cases:
            self.assertEqual(measure.count_bursts(readings), bursts, readings)

    def test_unique_set_size_is_known_for_a_live_process(self):
        self.assertGreater(measure.unique_set_size(os.getpid()), 1 << 20)
        self.assertIsNone(measure.unique_set_size(2 ** 22 + 12345))

    def test_finds_the_newest_process_named_after_the_program_in_its_prefix(self):
        program = measure.Program("p", "/opt/rig test/prog.exe", "")
        name = measure.windows_path(program.exe)
        self.assertEqual(name, "Z:\\opt\\rig test\\prog.exe")
        prefix = tempfile.mkdtemp(prefix="kvelta-prefix-")
        # Wine shows a Windows process under the executable's Windows path.
        started = []
        try:
            for env in ({"WINEPREFIX": prefix + "-other"}, {"WINEPREFIX": prefix},
                        {"WINEPREFIX": prefix}):
                started.append(subprocess.Popen([name, "30"], executable="/bin/sleep", env=env))
                time.sleep(0.05)
            self.assertEqual(measure.unix_pid(program, prefix), started[2].pid)
            self.assertIsNone(measure.unix_pid(program, prefix + "-none", timeout=0.3))
        finally:
            for p in started:
                p.kill()
                p.wait()
            os.rmdir(prefix)


class Table(unittest.TestCase):
    def test_figures_and_ratios_read_as_people_write_them(self):
        self.assertEqual(measure.human(None, "bytes"), "n/a")
        self.assertEqual(measure.human(3 * 1048576 + 524288, "bytes"), "3.5 MiB")
        self.assertEqual(measure.human(840.4, "ms"), "840 ms")
        self.assertEqual(measure.ratio(1414, 840), " (x1.68)")
        self.assertEqual(measure.ratio(None, 840), "")
        self.assertEqual(measure.median([3, None, 1, 2]), 2)
        self.assertIsNone(measure.median([None]))


if __name__ == "__main__":
    unittest.main()
