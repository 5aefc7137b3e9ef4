#!/usr/bin/env python3
"""Measures what a running program costs under Wine, beside the yardstick, and prints a table.

Every program runs in one throw-away Wine prefix on one private Xvfb display (the suite
runner's rig, kvrig.wine in tools/kvrig/), one program at a time, each round starting with
another one. The helper kvelta-measure.exe starts each program inside Wine and watches it
from there; this script reads the Linux side of the same processes from /proc.

- start-up: from just before CreateProcess to the first frame handled (WaitForInputIdle
  returns, with the CPU time of the program's threads at that moment) and to the main
  window painted on the screen (the helper reads the window's pixel back through the
  display), median over the rounds;
- memory and handles: read by the helper a few seconds after start-up, median over the
  rounds;
- hidden cost: one more start with the debugger channel on (WINEDEBUG=-all,+debugstr), the
  main window hidden for a while and then shown for as long: the program's trace lines,
  the times it woke from idle and the times its threads blocked, in each;
- steadiness: the soak (tests/soak, "--polls N"), its readings every thousand polls and
  the growth judge's verdict.

docs/PERFORMANCE.md says what each row means and which figures Wine cannot give.

A program is one of the presets (kvelta: the program on a copy of the shipped 16-phase board,
the default; gallery: the class library's gallery window) or "custom", described by the options
--exe, --arg, --env, --board, --window, --probe, --colour, --hide, --show, --app-class
and --label. The board file given with --board is copied first and the program gets the
copy as KVELTA_BOARD, since the simulator writes the program's item writes back into it.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# tools/, which holds the Wine rig's package (kvrig), beside this folder.
sys.path.insert(0, os.path.dirname(HERE))
from kvrig import windowcommands  # noqa: E402
from kvrig.wine import WINE, WineRig  # noqa: E402

HELPER_TIMEOUT_SECONDS = 180

# K.Velta's own ways to show and hide its main window: its tagged show command, and
# WM_SYSCOMMAND SC_CLOSE to the application window, which the program turns into hiding.
KVELTA_SHOW = f"post:main:{windowcommands.SHOW:#x}:{windowcommands.TAG:#x}:0"
KVELTA_HIDE = "post:app:0x112:0xF060:0"


class Program:
    def __init__(self, label, exe, window, args=(), env=(), board=None, probe=None,
                 colour=None, hide="showwindow", show="showwindow", app_class="TApplication",
                 expect_polls=False):
        self.label = label
        self.exe = exe
        self.window = window
        self.args = list(args)
        self.env = list(env)
        self.board = board
        self.probe = probe
        self.colour = colour
        self.hide = hide
        self.show = show
        self.app_class = app_class
        # Whether the hidden-cost rows expect the program's polls (one every 3 s, shown).
        self.expect_polls = expect_polls


def presets(build, program_exe):
    """The programs by name: the yardsticks from the measured build folder, the program from
    the given executable (the release's or the build folder's)."""
    yardsticks = os.path.join(build, "tools", "minimal-window")
    return {
        "yardstick": Program(
            "yardstick", os.path.join(yardsticks, "kvelta-minimal-window.exe"),
            "KvMinimalWindow:K.Velta yardstick", colour="263D3D"),
        "skinned": Program(
            "skinned", os.path.join(yardsticks, "kvelta-skinned-window.exe"),
            "KvSkinnedWindow:K.Velta skinned yardstick", colour="263D3D"),
        "gallery": Program(
            "gallery", os.path.join(build, "tools", "gallery", "kvelta-gallery.exe"),
            "TGalleryForm:K.Velta gallery"),
        "kvelta": Program(
            "kvelta", program_exe, "TMainForm:K.Velta",
            board=os.path.join(ROOT, "boards", "16-phases.board"), hide=KVELTA_HIDE,
            show=KVELTA_SHOW, expect_polls=True),
    }


STRIP = "x86_64-w64-mingw32-strip"


def stripped_copy(program, folder):
    """Points the program at a copy of its folder's executable, libraries and resource
    folder in which the executable and libraries carry no debug information.

    The build carries DWARF debug information inside the executable (RelWithDebInfo), and
    Wine reads every section of an image whose sections are not page-aligned, the debug
    sections too, at load: for kvelta.exe ten MiB read and kept resident. Windows maps an
    image lazily and never touches them. The copy is what a release ships.
    """
    source = os.path.dirname(program.exe)
    target = os.path.join(folder, uuid.uuid4().hex[:8])
    os.makedirs(target)
    for name in os.listdir(source):
        path = os.path.join(source, name)
        if name == "resource" and os.path.isdir(path):
            shutil.copytree(path, os.path.join(target, name))
        elif os.path.isfile(path) and name.lower().endswith((".exe", ".dll")):
            subprocess.run([STRIP, "--strip-debug", "-o", os.path.join(target, name), path],
                           check=True)
    program.exe = os.path.join(target, os.path.basename(program.exe))
    program.label += " (stripped)"


def windows_path(path):
    # Wine maps the Linux root to drive Z:.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Rig:
    """The Wine rig plus the helper, with a scratch folder for output files."""

    def __init__(self, build, dpi=None):
        self.build = build
        self.helper = os.path.join(build, "tools", "measure", "kvelta-measure.exe")
        # The display scale every program sees (None: 96 DPI, 100 %), set before the rig's
        # Wine server starts.
        self.wine = WineRig(build, dpi=dpi)
        self.scratch = tempfile.mkdtemp(prefix="kvelta-measure-")
        self.count = 0

    def park_pointer(self, x, y):
        """Puts the display's pointer at a screen position for every start from now on (the
        display starts with it at its centre, where the programs open their windows)."""
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.wine.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=HELPER_TIMEOUT_SECONDS)

    def close(self):
        self.wine.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def helper_run(self, args, stderr_path=None):
        """Runs the helper; returns (exit code, its name=value lines, its error text).

        Output goes through files, never pipes: a program the helper starts inherits the
        helper's output and would hold a pipe open for as long as it runs.
        """
        self.count += 1
        out_path = os.path.join(self.scratch, f"helper-{self.count}.out")
        err_path = stderr_path or os.path.join(self.scratch, f"helper-{self.count}.err")
        with open(out_path, "wb") as out, open(err_path, "ab") as err:
            code = subprocess.run([WINE, self.helper] + args, env=self.wine.env,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                  timeout=HELPER_TIMEOUT_SECONDS).returncode
        values = {}
        with open(out_path, encoding="utf-8", errors="replace") as f:
            for line in f:
                name, _, value = line.strip().partition("=")
                if name:
                    values[name] = value
        with open(err_path, encoding="utf-8", errors="replace") as f:
            error = " ".join(l.strip() for l in f if l.startswith("kvelta-measure:"))
        return code, values, error

    def launch(self, program, extra_env=(), stderr_path=None, timeout=120):
        board_env = []
        if program.board:
            copy = os.path.join(self.scratch,
                                uuid.uuid4().hex[:8] + "-" + os.path.basename(program.board))
            shutil.copy(program.board, copy)
            board_env = [f"KVELTA_BOARD={copy}"]
        args = ["launch", "--window", program.window, "--timeout", str(timeout)]
        if program.probe:
            args += ["--probe", program.probe]
        if program.colour:
            args += ["--colour", program.colour]
        for variable in board_env + program.env + list(extra_env):
            args += ["--env", variable]
        args += ["--", windows_path(program.exe)] + program.args
        code, values, error = self.helper_run(args, stderr_path)
        pid = int(values["pid"]) if "pid" in values else None
        if code != 0:
            if pid:
                self.end(pid)
            raise RuntimeError(f"{program.label}: {error or 'the helper failed'}")
        return pid, {"visible_ms": float(values["visible_ms"]),
                     "painted_ms": float(values["painted_ms"]),
                     "idle_ms": float(values["idle_ms"]) if "idle_ms" in values else None,
                     "idle_cpu_ms": (float(values["idle_cpu_ms"])
                                     if "idle_cpu_ms" in values else None)}

    def sample(self, pid):
        code, values, error = self.helper_run(["sample", str(pid)])
        if code != 0:
            raise RuntimeError(error)
        return values

    def window_command(self, program, pid, show):
        args = ["show" if show else "hide", str(pid), "--window", program.window,
                "--method", program.show if show else program.hide,
                "--app-class", program.app_class]
        code, _, error = self.helper_run(args)
        if code != 0:
            raise RuntimeError(f"{program.label}: {error}")

    def end(self, pid):
        self.helper_run(["end", str(pid)])


# --- The Linux side of a Wine process ------------------------------------------------------

def unix_pid(program, prefix, timeout=20):
    """The Linux process of the program started last in this rig's prefix.

    Wine names a Windows process's Linux process after the executable's Windows path, and
    the process inherits the Linux environment of the one that started it (not the
    Windows environment the program sees), which names the prefix. Programs are measured
    one at a time, so the newest match is the one just started.
    """
    name = windows_path(program.exe).lower().encode()
    needle = f"WINEPREFIX={prefix}".encode()
    deadline = time.time() + timeout
    while time.time() < deadline:
        newest = None
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    if f.read().split(b"\0")[0].lower() != name:
                        continue
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if needle not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{entry}/stat") as f:
                    # The start time is field 22; the name in brackets may hold spaces.
                    started = int(f.read().rsplit(")", 1)[1].split()[19])
            except (OSError, IndexError, ValueError):
                continue
            if newest is None or started > newest[0]:
                newest = (started, int(entry))
        if newest:
            return newest[1]
        time.sleep(0.1)
    return None


def thread_switches(upid):
    """Voluntary context switches of all the process's threads: each is one time a thread
    blocked (on a timer, a message, or a round trip to the Wine server) and went on again."""
    total = 0
    for task in os.listdir(f"/proc/{upid}/task"):
        try:
            with open(f"/proc/{upid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total


def count_bursts(readings):
    """How many times a series of switch counts, read at a steady pace, rose after a step
    in which it had not: the times the process woke from idle."""
    bursts = 0
    idle = True
    for before, after in zip(readings, readings[1:]):
        active = after > before
        if active and idle:
            bursts += 1
        idle = not active
    return bursts


WATCH_STEP_SECONDS = 0.05


def watch(upid, seconds):
    """(thread switches, wake-ups from idle) over the given time, read every 50 ms."""
    readings = [thread_switches(upid)]
    deadline = time.time() + seconds
    while time.time() < deadline:
        time.sleep(WATCH_STEP_SECONDS)
        readings.append(thread_switches(upid))
    return readings[-1] - readings[0], count_bursts(readings)


def cpu_seconds(upid):
    """User and system time the process has used so far, all its threads (Linux's view, in
    clock ticks of 10 ms): what its start cost the machine, whatever else runs on it."""
    try:
        with open(f"/proc/{upid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None
    # utime and stime are fields 14 and 15; the name in brackets may hold spaces.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def unique_set_size(upid):
    """Private_Clean + Private_Dirty of the process: what its end would give back to Linux."""
    try:
        with open(f"/proc/{upid}/smaps_rollup") as f:
            text = f.read()
    except OSError:
        return None
    kib = sum(int(m.group(1)) for m in re.finditer(r"^Private_(?:Clean|Dirty):\s+(\d+) kB",
                                                   text, re.M))
    return kib * 1024


TRACE_LINE = re.compile(r'OutputDebugStringA "~~~K\.Velta (\w+)')


def trace_counts(path):
    """(trace lines, polls) written so far: every K.Velta line, and the Total lines, one
    per poll."""
    lines = polls = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = TRACE_LINE.search(line)
            if m:
                lines += 1
                polls += m.group(1) == "Total"
    return lines, polls


# --- Measuring ---------------------------------------------------------------------------

FIGURES = [
    # (key, row label, unit)
    ("idle_ms", "start-up to first frame handled (WaitForInputIdle)", "ms"),
    ("idle_cpu_ms", "CPU time of its threads at first frame handled", "ms"),
    ("painted_ms", "start-up to window painted", "ms"),
    ("visible_ms", "  of which: to window visible", "ms"),
    ("cpu_ms", "CPU time of its process at painted", "ms"),
    ("private_bytes", "private bytes (PrivateUsage)", "bytes"),
    ("working_set", "working set (WorkingSetSize)", "bytes"),
    ("private_commit", "private commit (address-space walk)", "bytes"),
    ("uss", "Linux unique set size (USS)", "bytes"),
    ("gdi_objects", "GDI objects", "count"),
    ("user_objects", "user objects (windows)", "count"),
    ("kernel_handles", "kernel handles", "count"),
]


def measure_round(rig, program, settle):
    pid, times = rig.launch(program)
    try:
        upid = unix_pid(program, rig.wine.prefix)
        cpu = cpu_seconds(upid) if upid else None
        time.sleep(settle)
        values = rig.sample(pid)
        figures = dict(times, cpu_ms=cpu * 1000 if cpu is not None else None)
        for key in ("private_bytes", "working_set", "private_commit", "gdi_objects",
                    "user_objects", "kernel_handles"):
            number = int(values.get(key, "-1"))
            figures[key] = number if number >= 0 else None
        figures["uss"] = unique_set_size(upid) if upid else None
        figures["gdi_source"] = values.get("gdi_source")
        figures["user_source"] = values.get("user_source")
        return figures
    finally:
        rig.end(pid)
        # The next start must begin on a screen without this window.
        time.sleep(0.5)


def measure_hidden_cost(rig, program, seconds, settle):
    trace = os.path.join(rig.scratch, f"trace-{uuid.uuid4().hex}.log")
    open(trace, "wb").close()
    # The helper's standard error is the program's too: Wine writes the debugger channel
    # there.
    pid, _ = rig.launch(program, ["WINEDEBUG=-all,+debugstr"], stderr_path=trace)
    result = {}
    try:
        upid = unix_pid(program, rig.wine.prefix)
        if upid is None:
            raise RuntimeError(f"{program.label}: its Linux process was not found")
        time.sleep(settle)
        for state, show in (("hidden", False), ("shown", True)):
            rig.window_command(program, pid, show)
            # The command itself woke the program; count from when it has settled.
            time.sleep(1.0)
            lines0, polls0 = trace_counts(trace)
            switches, wakeups = watch(upid, seconds)
            lines1, polls1 = trace_counts(trace)
            result[state] = {"lines": lines1 - lines0, "polls": polls1 - polls0,
                             "wakeups": wakeups, "switches": switches}
    finally:
        rig.end(pid)
        time.sleep(0.5)
    return result


def run_soak(rig, polls):
    exe = os.path.join(rig.build, "tests", "soak", "soak_tests.exe")
    out = os.path.join(rig.scratch, "soak.out")
    with open(out, "wb") as f:
        command = [WINE, exe, "--gtest_filter=Soak.PollsLeaveMemoryAndHandlesFlat",
                   "--polls", str(polls)]
        code = subprocess.run(command, env=rig.wine.env, stdin=subprocess.DEVNULL, stdout=f,
                              stderr=subprocess.STDOUT, timeout=3600).returncode
    with open(out, encoding="utf-8", errors="replace") as f:
        text = f.read()
    table = [l for l in text.splitlines()
             if l.startswith("after polls") or re.match(r"^[a-zA-Z -]+\s+-?\d+(\s+-?\d+)+$", l)]
    growth = [l.strip() for l in text.splitlines() if " grew from " in l]
    return code, table, growth


# --- The table -----------------------------------------------------------------------------

def human(value, unit):
    if value is None:
        return "n/a"
    if unit == "bytes":
        return f"{value / 1048576:.1f} MiB"
    if unit == "ms":
        return f"{value:.0f} ms"
    return f"{value:.0f}"


def ratio(value, base, second=None):
    """The ratio to the yardstick, and to the skinned yardstick when it was measured."""
    if value is None or not base:
        return ""
    if second:
        return f" (x{value / base:.2f}; x{value / second:.2f} of skinned)"
    return f" (x{value / base:.2f})"


def median(values):
    known = [v for v in values if v is not None]
    return statistics.median(known) if known else None


RATIO_KEYS = ("idle_ms", "idle_cpu_ms", "painted_ms", "cpu_ms", "private_bytes", "working_set",
              "private_commit", "uss")


def print_table(programs, rounds, hidden, seconds, soak, args):
    names = [p.label for p in programs]
    width = max(len(f[1]) for f in FIGURES) + 8
    columns = [max(24, len(n) + 2) for n in names]

    def row(label, cells):
        print("| " + label.ljust(width) + " | " +
              " | ".join(c.ljust(w) for c, w in zip(cells, columns)) + " |")

    print()
    pointer = f"the pointer at {args.pointer}" if args.pointer else "the pointer at the centre"
    print(f"Measured: {args.measured_what}, at {args.dpi} DPI, {pointer}.")
    print(f"Medians over {args.rounds} rounds; ratios to the yardstick in brackets (and to "
          "the skinned yardstick, where it was measured).")
    row("figure", names)
    row("-" * width, ["-" * w for w in columns])
    for key, label, unit in FIGURES:
        values = [median([r.get(key) for r in rounds[p.label]]) for p in programs]
        base = values[0]
        second = next((v for p, v in zip(programs, values) if p.label == "skinned"), None)
        cells = []
        for i, (p, value) in enumerate(zip(programs, values)):
            text = human(value, unit)
            if i > 0 and key in RATIO_KEYS:
                text += ratio(value, base, second if p.label != "skinned" else None)
            cells.append(text)
        row(label, cells)
    if hidden:
        for state in ("hidden", "shown"):
            for key, label in (("lines", "trace lines"), ("polls", "polls (Total lines)"),
                               ("wakeups", "wake-ups from idle"),
                               ("switches", "thread switches")):
                cells = []
                for p in programs:
                    h = hidden.get(p.label)
                    cells.append("n/a" if not h else str(h[state][key]))
                row(f"{state} {seconds:.0f} s: {label}", cells)
    print()
    sources = {r.get("gdi_source") for p in programs for r in rounds[p.label]}
    print(f"GDI objects read from: {', '.join(sorted(s for s in sources if s))}; "
          "user objects: windows of the process (see docs/PERFORMANCE.md).")
    print(f"Load average of the machine: {args.load_before:.1f} at the start, "
          f"{os.getloadavg()[0]:.1f} at the end.")
    for p in programs:
        if p.expect_polls:
            print(f"{p.label}: expected hidden 0 polls, shown {seconds / 3:.0f} polls "
                  "(one every 3 s).")
    if soak is not None:
        code, table, growth = soak
        print()
        print(f"Steadiness: the soak, {args.soak} polls "
              f"({'flat: no growth past the first thousand' if code == 0 else 'FAILED'})")
        for line in table:
            print("    " + line)
        for line in growth:
            print("    " + line)


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "win64"),
                        help="the Windows build folder of the rig's own programs (the helper, "
                        "the idle program, the soak)")
    parser.add_argument("--measured", metavar="DIR",
                        help="the Windows build folder whose yardsticks and program are "
                        "measured (default: --build)")
    parser.add_argument("--zip", metavar="PATH",
                        help="a release zip: the program measured is its kvelta.exe, with "
                        "everything the zip puts beside it")
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=EXE",
                        help="another kvelta.exe measured the same way beside the first, "
                        "for instance another build of it (repeatable)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--pointer", metavar="X,Y",
                        help="where the display's pointer rests during the starts (default: "
                        "the display's centre, over the windows)")
    parser.add_argument("--dpi", type=int, default=96,
                        help="the display's DPI in the rig's prefix (192: 200 %%)")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds between the window painted and the sample")
    parser.add_argument("--hidden-seconds", type=float, default=30.0)
    parser.add_argument("--no-hidden-cost", action="store_true")
    parser.add_argument("--strip", action="store_true",
                        help="measure copies without debug information (every program)")
    parser.add_argument("--soak", type=int, default=10000, metavar="POLLS",
                        help="polls of the soak; 0 skips it")
    parser.add_argument("--program", action="append", metavar="NAME",
                        help="kvelta, skinned, gallery or custom (repeatable; default "
                        "skinned and kvelta)")
    custom = parser.add_argument_group("the custom program")
    custom.add_argument("--label", default="program")
    custom.add_argument("--exe")
    custom.add_argument("--arg", action="append", default=[])
    custom.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    custom.add_argument("--board", help="board file; the program gets a copy as KVELTA_BOARD")
    custom.add_argument("--window", default="", metavar="CLASS[:TITLE]")
    custom.add_argument("--probe", metavar="X,Y")
    custom.add_argument("--colour", metavar="RRGGBB")
    custom.add_argument("--hide", default="showwindow")
    custom.add_argument("--show", default="showwindow")
    custom.add_argument("--app-class", default="TApplication")
    custom.add_argument("--expect-polls", action="store_true")
    return parser.parse_args()


def unpacked_program(zip_path, folder):
    """The kvelta.exe of a release zip, unpacked with everything beside it."""
    target = os.path.join(folder, "release-" + uuid.uuid4().hex[:8])
    shutil.unpack_archive(zip_path, target, "zip")
    for where, _, files in os.walk(target):
        if "kvelta.exe" in files:
            return os.path.join(where, "kvelta.exe")
    sys.exit(f"measure: {zip_path} holds no kvelta.exe")


def main():
    args = parse_args()
    build = os.path.abspath(args.build)
    measured = os.path.abspath(args.measured or args.build)
    scratch = tempfile.mkdtemp(prefix="kvelta-measure-release-")
    if args.zip:
        program_exe = unpacked_program(args.zip, scratch)
        what = f"kvelta.exe from {args.zip}"
    else:
        program_exe = os.path.join(measured, "app", "kvelta.exe")
        what = f"kvelta.exe of {measured}"
    print(f"measured: {what}; yardsticks of {measured}; rig of {build}", flush=True)
    args.measured_what = what
    known = presets(measured, program_exe)
    programs = [known["yardstick"]]
    for name in args.program or ["skinned", "kvelta"]:
        if name == "custom":
            if not args.exe:
                sys.exit("measure: the custom program needs --exe")
            programs.append(Program(args.label, args.exe, args.window, args.arg, args.env,
                                    args.board, args.probe, args.colour, args.hide,
                                    args.show, args.app_class, args.expect_polls))
        elif name in known and name != "yardstick":
            programs.append(known[name])
        else:
            sys.exit(f"measure: unknown program {name}")
    for also in args.also:
        label, _, exe = also.partition("=")
        if not label or not exe:
            sys.exit(f"measure: --also wants LABEL=EXE, not {also}")
        other = presets(measured, os.path.abspath(exe))["kvelta"]
        other.label = label
        programs.append(other)
    for p in programs:
        if not os.path.exists(p.exe):
            sys.exit(f"measure: {p.label}: {p.exe} does not exist (build it first)")

    args.load_before = os.getloadavg()[0]
    started = time.time()
    rig = Rig(build, args.dpi if args.dpi != 96 else None)
    if args.pointer:
        x, _, y = args.pointer.partition(",")
        rig.park_pointer(int(x), int(y))
    print(f"wine rig ready in {time.time() - started:.1f} s "
          f"(display {rig.wine.env.get('DISPLAY')})", flush=True)
    hidden = {}
    soak = None
    failures = []
    try:
        if args.strip:
            for p in programs:
                stripped_copy(p, rig.scratch)
        rounds = {p.label: [] for p in programs}
        for n in range(args.rounds):
            # Each round starts with another program, so that none always pays for coming
            # first after a pause.
            for p in programs[n % len(programs):] + programs[:n % len(programs)]:
                try:
                    figures = measure_round(rig, p, args.settle)
                    rounds[p.label].append(figures)
                    idle = figures["idle_ms"]
                    print(f"round {n + 1}: {p.label}: first frame handled after "
                          f"{idle if idle is not None else -1:.0f} ms, painted after "
                          f"{figures['painted_ms']:.0f} ms", flush=True)
                except (RuntimeError, subprocess.TimeoutExpired) as e:
                    failures.append(str(e))
                    print(f"round {n + 1}: {p.label}: {e}", flush=True)
        if not args.no_hidden_cost:
            for p in programs:
                print(f"hidden cost: {p.label} ({2 * args.hidden_seconds:.0f} s)", flush=True)
                try:
                    hidden[p.label] = measure_hidden_cost(rig, p, args.hidden_seconds,
                                                          args.settle)
                except (RuntimeError, subprocess.TimeoutExpired) as e:
                    failures.append(str(e))
                    print(f"hidden cost: {p.label}: {e}", flush=True)
        if args.soak:
            print(f"soak: {args.soak} polls", flush=True)
            soak = run_soak(rig, args.soak)
    finally:
        rig.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print_table(programs, rounds, hidden, args.hidden_seconds, soak, args)
    if failures:
        print("\nfailed: " + "; ".join(failures))
    return 1 if failures or (soak is not None and soak[0] != 0) else 0


if __name__ == "__main__":
    sys.exit(main())
