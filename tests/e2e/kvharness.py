"""Drives K.Velta's Windows programs from outside, as a person at the machine would.

The programs run under Wine in the suite runner's rig (kvrig.wine, tools/kvrig/): a
throw-away WINEPREFIX, a private Xvfb display and a persistent Wine server. Run by the suite
runner, a test finds that rig in its environment (WINEPREFIX and DISPLAY set); run by hand,
it makes one of its own with the same WineRig and removes it at the end. The window
commands it sends K.Velta are kvrig.windowcommands'.

    rig = Rig(build_dir)                       # or Rig.from_environment(build_dir)
    tool = WinTool(rig, "build/win64/tests/e2e/kv-wintool.exe")
    board = copy_board("boards/16-phases.board", scratch)
    rig.reg_add("Mode", 5)
    program = Program.start(rig, "build/win64/app/kvelta.exe", ["-b"], board=board)
    window = tool.wait(cls=MAIN_CLASS, title=MAIN_TITLE, visible=True)
    rig.click(window.left + 500, window.top + 60)
    wait_until(lambda: board_value(board, "phase_mode") == "0", "the mode written")
    assert rig.reg_query("Mode") == ("REG_DWORD", 0)
    program.trace_lines()                      # what the program sent to the debugger
    tool.post(window, EXIT, TAG, 0)
    assert program.wait() == 0

Every wait is for a condition, with a generous limit that only keeps a broken test from
hanging; nothing depends on how fast the machine is.
"""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

import casereport  # the report every test script writes
# K.Velta's window commands; the cases send WM_USER+n themselves too.
from kvrig.windowcommands import EXIT, MAIN_CLASS, MAIN_TITLE, TAG, WM_USER  # noqa: F401
from i386check import WINE32_LOADER as WINE32  # Wine's 32-bit loader, for 32-bit programs
from kvrig.wine import WINE, WineRig

SETTINGS_KEY = r"HKCU\Software\VELM\Kelvix"
LIMIT_SECONDS = 30

# Message numbers the tests send.
WM_CLOSE = 0x0010
WM_GETTEXTLENGTH = 0x000E
WM_SYSCOMMAND = 0x0112
WM_POWERBROADCAST = 0x0218
WM_LBUTTONDOWN = 0x0201
WM_LBUTTONUP = 0x0202
MK_LBUTTON = 0x0001
SC_CLOSE = 0xF060
PBT_APMSUSPEND = 4
PBT_APMRESUMESUSPEND = 7

TRACE_LINE = re.compile(r'OutputDebugStringA "(.*)"\s*$')


# What Wine's loader says when it did not start a program at all.
NOT_STARTED = "Application could not be started"


class HarnessError(AssertionError):
    """A condition the test waited for did not come, or a tool failed."""


def wait_until(condition, what, limit=LIMIT_SECONDS, step=0.05):
    """Returns the condition's first true value; raises HarnessError after the limit."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"waited {limit} s for {what}")
        time.sleep(step)


def windows_path(path):
    """A Linux path as the Windows programs see it (Wine's drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# --- The rig --------------------------------------------------------------------------------


class Rig:
    """The Wine prefix, the display and the tools that act on them."""

    def __init__(self, build_dir=None, dpi=None, screen=None):
        """The suite runner's rig when there is one; a rig of its own otherwise, and always
        for a display scale (dpi, on a screen of that size): a prefix's DPI is fixed once
        its server runs."""
        env = os.environ
        self._owned = None
        if dpi is not None:
            self._owned = WineRig(os.path.abspath(build_dir or "."), dpi=dpi,
                                  screen=screen or "3840x2160x24")
            self.env = dict(self._owned.env)
        elif env.get("WINEPREFIX") and env.get("DISPLAY"):
            self.env = dict(env)
        else:
            self._owned = WineRig(os.path.abspath(build_dir or "."))
            self.env = dict(self._owned.env)
        self.env["WINEDEBUG"] = "-all"

    def close(self):
        if self._owned is not None:
            self._owned.close()
            self._owned = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def wine(self, args, timeout=120, check=False):
        """Runs a Windows program to its end: (exit code, stdout, stderr).

        Now and then, on a busy machine, Wine's loader does not start a program at all and
        says so ("Application could not be started"); the program never ran, so it is
        started again, up to three times."""
        for _ in range(3):
            done = subprocess.run([WINE] + list(args), env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=timeout)
            out = done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
            err = done.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
            if done.returncode == 0 or NOT_STARTED not in out + err:
                break
            time.sleep(0.5)
        if check and done.returncode != 0:
            raise HarnessError(f"{args}: exit {done.returncode}\n{out}{err}")
        return done.returncode, out, err

    # The registry of the throw-away prefix: the program's settings live under SETTINGS_KEY.

    def reg_add(self, name, value, kind="REG_DWORD", key=SETTINGS_KEY):
        self.wine(["reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f"],
                  check=True)

    def reg_query(self, name, key=SETTINGS_KEY):
        """(type, value) of a value, None when it or its key is missing. A REG_DWORD comes
        back as a number, anything else as the text reg prints."""
        code, out, err = self.wine(["reg", "query", key, "/v", name])
        if code != 0:
            # reg says so when the key or the value is missing; any other failure is one.
            if "Unable to find" in out:
                return None
            raise HarnessError(f"reg query {key} /v {name}: exit {code}\n{out}{err}")
        for line in out.splitlines():
            parts = line.split(None, 2)
            if len(parts) >= 2 and parts[0] == name and parts[1].startswith("REG_"):
                data = parts[2].strip() if len(parts) > 2 else ""
                if parts[1] == "REG_DWORD":
                    return parts[1], int(data, 0)
                return parts[1], data
        return None

    def reg_delete_key(self, key=SETTINGS_KEY):
        """Removes the key and everything under it; a missing key is fine."""
        self.wine(["reg", "delete", key, "/f"])

    # The display.

    def move(self, x, y):
        """Moves the pointer to a screen position and waits until it is there (xdotool's own
        --sync can hang)."""
        self._xdotool(["mousemove", str(x), str(y)])
        wait_until(lambda: self.pointer() == (x, y), f"the pointer at {x},{y}", limit=10)

    def click(self, x, y, button=1):
        """A real click at a screen position (the pointer is moved there first)."""
        self.move(x, y)
        self._xdotool(["click", str(button)])

    def drag(self, x, y, to_x, to_y, button=1):
        """Presses the button at one screen position, moves the pointer to another in a few
        steps and releases it there."""
        self.move(x, y)
        self._xdotool(["mousedown", str(button)])
        try:
            for step in range(1, 5):
                self._xdotool(["mousemove", str(x + (to_x - x) * step // 4),
                               str(y + (to_y - y) * step // 4)])
                time.sleep(0.1)
            wait_until(lambda: self.pointer() == (to_x, to_y), f"the pointer at {to_x},{to_y}",
                       limit=10)
        finally:
            self._xdotool(["mouseup", str(button)])

    def key(self, name):
        self._xdotool(["key", name])

    def chord(self, modifier, name):
        """A key pressed while a modifier (Alt_L, Shift_L, ...) is held. The modifier goes
        down on its own first: Wine reads a modifier's state from its own event, and one
        xdotool sends together with the key may come too late for a system key (Alt+F4)."""
        self._xdotool(["keydown", modifier])
        try:
            time.sleep(0.3)
            self._xdotool(["key", name])
        finally:
            self._xdotool(["keyup", modifier])

    def pointer(self):
        values = self._mouse_location()
        return int(values["X"]), int(values["Y"])

    def focus_under_pointer(self):
        """Gives the display's keyboard to the top-level window under the pointer, as a
        window manager would after a click there, and waits until it has it.

        With no window manager, Wine gives the display's keyboard to a window its program
        activates, with a time stamp of that program's own; the display ignores the request
        when the last program to give the keyboard (the tray's, after a click on an icon)
        stamped its own later. The Windows side then has the window in front with the focus
        while every key goes to the tray."""
        window = self._mouse_location()["WINDOW"]
        if self._xdotool(["getwindowfocus"]).strip() != window:
            self._xdotool(["windowfocus", window])
        wait_until(lambda: self._xdotool(["getwindowfocus"]).strip() == window,
                   "the display's keyboard at the window under the pointer", limit=10)

    def _mouse_location(self):
        out = self._xdotool(["getmouselocation", "--shell"])
        return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)

    def capture(self, path):
        """The whole screen as a PNG file."""
        subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", path],
                       env=self.env, check=True, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        return path

    def _xdotool(self, args):
        done = subprocess.run(["xdotool"] + args, env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
        if done.returncode != 0:
            raise HarnessError(f"xdotool {args}: {done.stderr.decode(errors='replace')}")
        return done.stdout.decode()


def screen_pixel(png_path, x, y):
    """(R, G, B) of one pixel of a captured screen."""
    from PIL import Image
    with Image.open(png_path) as image:
        return image.convert("RGB").getpixel((x, y))


# --- Windows seen from outside --------------------------------------------------------------


class Window:
    """One window as kv-wintool reported it (screen coordinates)."""

    def __init__(self, line):
        fields = dict(part.split("=", 1) for part in shlex.split(line))
        self.line = line
        self.hwnd = int(fields["hwnd"], 16)
        self.pid = int(fields["pid"], 16)
        self.cls = fields["class"]
        self.title = fields["title"]
        self.left, self.top, self.right, self.bottom = (int(v) for v in fields["rect"].split(","))
        self.client_width, self.client_height = (int(v) for v in fields["client"].split(","))
        self.visible = fields["visible"] == "1"
        self.iconic = fields["iconic"] == "1"
        self.foreground = fields["foreground"] == "1"
        self.style = int(fields["style"], 16)
        self.exstyle = int(fields["exstyle"], 16)
        self.owner = int(fields["owner"], 16)

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    def at(self, x, y):
        """A point of the window (relative to its top-left corner) on the screen."""
        return self.left + x, self.top + y

    def __repr__(self):
        return f"<{self.cls} {self.title!r} {self.left},{self.top} {self.width}x{self.height}" \
               f"{'' if self.visible else ' hidden'}>"


class WinTool:
    """kv-wintool.exe run in the rig."""

    def __init__(self, rig, exe):
        self.rig = rig
        self.exe = os.path.abspath(exe)

    def run(self, args, timeout=120):
        """(exit code, stdout, stderr) of one command. The tool prints a line on every path
        it takes (its own errors on stderr, beginning "kv-wintool:"), so a run that failed
        and printed none is one that never reached the tool's own code: it is started again,
        up to three times, and what Wine printed goes with the last."""
        for _ in range(3):
            code, out, err = self.rig.wine([self.exe] + [str(a) for a in args], timeout=timeout)
            if code == 0 or out.strip() or "kv-wintool:" in err:
                break
            time.sleep(0.5)
        return code, out, err

    @staticmethod
    def selection(cls=None, title=None, hwnd=None, process=None):
        args = []
        if cls is not None:
            args += ["--class", cls]
        if title is not None:
            args += ["--title", title]
        if hwnd is not None:
            args += ["--hwnd", hex(hwnd.hwnd if isinstance(hwnd, Window) else hwnd)]
        if process is not None:
            args += ["--process", str(process)]
        return args

    def find(self, **selection):
        code, out, _ = self.run(["find"] + self.selection(**selection))
        return Window(out.strip()) if code == 0 else None

    def list(self, **selection):
        _, out, _ = self.run(["list"] + self.selection(**selection))
        return [Window(line) for line in out.splitlines() if line.startswith("hwnd=")]

    def children(self, **selection):
        _, out, _ = self.run(["children"] + self.selection(**selection))
        return [Window(line) for line in out.splitlines() if line.startswith("hwnd=")]

    def wait(self, visible=None, limit=LIMIT_SECONDS, **selection):
        """The first matching window once there is one (visible or hidden when asked)."""
        args = ["wait"] + self.selection(**selection) + ["--timeout", int(limit * 1000)]
        if visible is not None:
            args.append("--visible" if visible else "--hidden")
        code, out, _ = self.run(args, timeout=limit + 60)
        if code != 0:
            raise HarnessError(f"no window {selection} "
                               f"{'' if visible is None else ('visible' if visible else 'hidden')}"
                               f" after {limit} s")
        return Window(out.strip())

    def wait_gone(self, limit=LIMIT_SECONDS, **selection):
        code, _, _ = self.run(["wait-gone"] + self.selection(**selection) +
                              ["--timeout", int(limit * 1000)], timeout=limit + 60)
        if code != 0:
            raise HarnessError(f"window {selection} still there after {limit} s")

    def send(self, window, message, wparam=0, lparam=0, limit=10):
        """SendMessage with a time limit; the window's answer, or None when it gave none."""
        code, out, err = self.run(["send", "--hwnd", hex(window.hwnd), message, wparam, lparam,
                                   "--timeout", int(limit * 1000)], timeout=limit + 60)
        match = re.search(r"result=(-?\d+)", out)
        if code == 0 and match:
            return int(match.group(1))
        if code == 2:
            return None
        raise HarnessError(f"send to {window}: exit {code}: {(out + err).strip()}")

    def post(self, window, message, wparam=0, lparam=0):
        """PostMessage: what a program's hook sees (a sent message never passes it)."""
        code, out, err = self.run(["post", "--hwnd", hex(window.hwnd), message, wparam, lparam])
        if code != 0:
            raise HarnessError(f"post to {window}: exit {code}: {(out + err).strip()}")

    def nccreate(self, param, limit=10, **selection):
        """Sends every matching window a WM_NCCREATE with a made-up creation parameter, as
        any program of the desktop could; the number of windows that answered."""
        code, out, _ = self.run(["nccreate"] + self.selection(**selection) +
                                [hex(param), "--timeout", int(limit * 1000)],
                                timeout=limit * 4 + 60)
        if code not in (0, 2):
            raise HarnessError(f"nccreate: {out.strip()}")
        return sum(1 for line in out.splitlines() if "result=" in line)

    def screen_size(self):
        _, out, _ = self.run(["screen"])
        values = dict(part.split("=") for part in out.split())
        return int(values["width"]), int(values["height"])

    def foreground(self):
        code, out, _ = self.run(["foreground"])
        return Window(out.strip()) if code == 0 else None

    def tray_icons(self):
        """The icons of Wine's own notification area (Xvfb has none), oldest first: each is
        a child window of the tray window, the newest on the right."""
        icons = self.children(cls="__winex11_standalone_tray")
        return sorted((w for w in icons if w.visible), key=lambda w: w.left)


# --- A program under test -------------------------------------------------------------------


def wine_loader(exe):
    """The Wine loader of a program's bitness: a 32-bit image runs under the 32-bit loader
    in the same prefix, as 64-bit Windows runs it."""
    with open(exe, "rb") as f:
        head = f.read(4096)
    offset = int.from_bytes(head[0x3C:0x40], "little")
    machine = int.from_bytes(head[offset + 4:offset + 6], "little")
    return WINE32 if machine == 0x014C else WINE


class Program:
    """A Windows program started in the rig, with its standard error (and so its debugger
    trace lines: WINEDEBUG=-all,+debugstr) collected in a file."""

    def __init__(self, process, log_path, out_path):
        self.process = process
        self.log_path = log_path
        self.out_path = out_path

    @classmethod
    def start(cls, rig, exe, args=(), board=None, env=None, cwd=None, log_dir=None):
        """Starts exe; board names a board file for KVELTA_BOARD (work on a copy: the
        program writes its phase mode into it)."""
        run_env = dict(rig.env)
        run_env["WINEDEBUG"] = "-all,+debugstr"
        run_env.pop("KVELTA_BOARD", None)
        if board is not None:
            run_env["KVELTA_BOARD"] = windows_path(board)
        run_env.update(env or {})
        log_dir = log_dir or tempfile.mkdtemp(prefix="kvelta-e2e-log-")
        name = os.path.splitext(os.path.basename(exe))[0]
        log_path = os.path.join(log_dir, f"{name}-{time.monotonic_ns()}.stderr")
        out_path = log_path[:-len(".stderr")] + ".stdout"
        with open(log_path, "wb") as err, open(out_path, "wb") as out:
            command = [wine_loader(exe), os.path.abspath(exe)] + [str(a) for a in args]
            process = subprocess.Popen(command, env=run_env,
                                       cwd=cwd or os.path.dirname(os.path.abspath(exe)),
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                       start_new_session=True)
        return cls(process, log_path, out_path)

    def running(self):
        return self.process.poll() is None

    def wait(self, limit=LIMIT_SECONDS):
        """The exit code, once the program has ended."""
        try:
            return self.process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program still runs after {limit} s") from None

    def kill(self):
        if self.running():
            os.killpg(self.process.pid, 9)
            self.process.wait()

    def _stderr_lines(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def trace_lines(self):
        """The debugger trace lines so far, CR LF restored."""
        lines = []
        for line in self._stderr_lines():
            match = TRACE_LINE.search(line)
            if match:
                lines.append(match.group(1).replace("\\r", "\r").replace("\\n", "\n"))
        return lines

    def errors(self):
        """Standard error without the trace lines."""
        return [l for l in self._stderr_lines() if l.strip() and not TRACE_LINE.search(l)]

    def output(self):
        with open(self.out_path, encoding="utf-8", errors="replace") as f:
            return f.read().replace("\r\n", "\n")


# --- Board files ----------------------------------------------------------------------------

BOARD_LINE = re.compile(r"^\s*([A-Za-z_]+)\s*=\s*([^#]*?)\s*(#.*)?$")


def end_programs(tool, programs):
    """Asks K.Velta to end with its own exit command (the tagged EXIT to its main window),
    then waits for each of the programs, killing one that has not ended in 10 s."""
    window = tool.find(cls=MAIN_CLASS, title=MAIN_TITLE)
    if window is not None:
        try:
            tool.post(window, EXIT, TAG)
        except HarnessError:
            # A window that went between finding it and posting to it needs no exit command.
            if tool.find(cls=MAIN_CLASS, title=MAIN_TITLE) is not None:
                raise
    for program in programs:
        try:
            program.wait(limit=10)
        except AssertionError:
            program.kill()


def copy_board(board, folder):
    """A copy of a shipped board in the test's own folder."""
    target = os.path.join(folder, os.path.basename(board))
    shutil.copyfile(board, target)
    return target


def board_value(path, key):
    """The value on the key's line (without its comment), or None."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = BOARD_LINE.match(line)
            if match and match.group(1) == key:
                return match.group(2)
    return None


def set_board_value(path, key, value):
    """Puts a value on the key's line, keeping its comment (the key must be there)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        match = BOARD_LINE.match(line)
        if match and match.group(1) == key:
            lines[i] = line[:match.start(2)] + str(value) + line[match.end(2):]
            break
    else:
        raise HarnessError(f"{path} has no {key} line")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# --- Cases and their report -----------------------------------------------------------------


def run_cases(cases, suite, context, only=None):
    """Runs case(context, scratch) for each case, each in a fresh scratch folder, reports
    them in the GoogleTest-style XML file GTEST_OUTPUT names (the suite runner counts them)
    and returns the exit code: 0 when all passed."""
    return casereport.run_cases(casereport.scratch_cases(cases, context, "kvelta-e2e-"), suite,
                                only=only)


def expect(what, got, wanted):
    if got != wanted:
        raise AssertionError(f"{what}:\n  got    {got!r}\n  wanted {wanted!r}")
