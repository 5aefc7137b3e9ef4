"""The Wine environment K.Velta's Windows programs run in.

WineRig makes a throw-away WINEPREFIX in which a crash ends the program with a failing exit
code, a private Xvfb display (or uses the one it is given), a persistent Wine server and a
small hidden-window program that keeps Wine's desktop process alive between programs.
Every step of the set-up is checked; a step that fails is tried once more (a busy machine
can fail a first wineboot), and when it fails again RigError names it and carries what Wine
printed. Every program run in the rig's environment gets KVELTA_THROWAWAY_PREFIX=1, so that
suites touching the registry can refuse to run anywhere else.

A rig for a display scale (dpi=144 for 150 %) sets the prefix's LogPixels before its
persistent server starts, so that every program in it sees that DPI, and usually wants a
screen large enough for windows drawn half as large again or twice as large
(screen="3840x2160x24").
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
SETUP_STEP_TIMEOUT_SECONDS = 300


class RigError(Exception):
    """A step of the Wine set-up failed; the message names it."""


class WineRig:
    """The Wine environment the Windows tests run in, set up once per run."""

    def __init__(self, build_dir, display=None, dpi=None, screen="1280x1024x24"):
        self.root = tempfile.mkdtemp(prefix="kvelta-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        self.setup_log = os.path.join(self.root, "setup.log")
        self.xvfb = None
        self.idle = None
        self.dpi = dpi
        self.screen = screen
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": self.prefix,
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No Mono or Gecko installer dialogs on a fresh prefix.
            "WINEDLLOVERRIDES": "mscoree=;mshtml=",
            # Tells the suites that touch the registry that this prefix is the rig's own.
            "KVELTA_THROWAWAY_PREFIX": "1",
        })
        self.env = env
        try:
            self.set_up(build_dir, display)
        except RigError as error:
            self.report(error)
            self.close()
            raise

    def set_up(self, build_dir, display):
        if display:
            self.env["DISPLAY"] = display
        else:
            self.start_display()
        self.step("make the prefix (wineboot -i)", [WINE, "wineboot", "-i"])
        self.step("wait for the Wine server to save the prefix", [WINESERVER, "-w"])
        # A crash ends the program with a failing exit code instead of starting a debugger.
        self.step("turn the crash debugger off",
                  [WINE, "reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug",
                   "/v", "Debugger", "/d", "", "/f"])
        self.step("leave windows unmanaged",
                  [WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver",
                   "/v", "Managed", "/d", "N", "/f"])
        self.step("turn the crash dialog off",
                  [WINE, "reg", "add", r"HKCU\Software\Wine\WineDbg",
                   "/v", "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0", "/f"])
        if self.dpi is not None:
            # Read by the server when it starts: the persistent one below is the first to
            # run with it.
            self.step(f"set the display's DPI to {self.dpi}",
                      [WINE, "reg", "add", r"HKCU\Control Panel\Desktop",
                       "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(self.dpi), "/f"])
        self.step("wait for the Wine server to save the settings", [WINESERVER, "-w"])
        self.step("start a persistent Wine server", [WINESERVER, "-p"])
        # Wine's helper processes start with the first program and inherit its output:
        # they get the set-up log, never a pipe that someone waits on.
        self.step("start Wine's helper processes", [WINE, "cmd", "/c", "exit"])
        idle = os.path.join(build_dir, "tests", "support", "kv_wine_idle.exe")
        if not os.path.exists(idle):
            raise RigError(f"the idle program {idle} is missing (build the folder first)")
        self.idle = subprocess.Popen([WINE, idle], env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        if self.idle.poll() is not None:
            raise RigError(f"the idle program ended at once (exit {self.idle.returncode})")

    def step(self, what, command):
        """Runs one set-up step, and once more when it fails; RigError after the second
        failure, carrying what the step printed then."""
        failure = None
        for attempt in (1, 2):
            with open(self.setup_log, "ab") as log:
                log.write(("\n$ " + " ".join(command) +
                           ("" if attempt == 1 else "   (once more)") + "\n").encode())
                log.flush()
                start = log.tell()
                try:
                    code = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL,
                                          stdout=log, stderr=subprocess.STDOUT,
                                          timeout=SETUP_STEP_TIMEOUT_SECONDS).returncode
                    failure = None if code == 0 else f"{what}: exit {code}"
                except subprocess.TimeoutExpired:
                    failure = f"{what}: no end after {SETUP_STEP_TIMEOUT_SECONDS} s"
                except OSError as error:
                    raise RigError(f"{what}: cannot start {command[0]} ({error})")
            if failure is None:
                return
        with open(self.setup_log, "rb") as log:
            log.seek(start)
            output = log.read().decode("utf-8", "replace").splitlines()
        raise RigError(failure + ", twice", output)

    def report(self, error):
        print(f"run_suites: the Wine set-up failed: {error.args[0]}", file=sys.stderr)
        # What the failed step printed; for any other failure, the set-up so far.
        output = error.args[1] if len(error.args) > 1 else None
        if output is None and os.path.exists(self.setup_log):
            with open(self.setup_log, encoding="utf-8", errors="replace") as log:
                output = log.read().splitlines()
        print("    Wine's output:", file=sys.stderr)
        for line in (output or [])[-40:] or ["(nothing)"]:
            print("    | " + line, file=sys.stderr)

    def start_display(self):
        if not shutil.which("Xvfb"):
            raise RigError("start the display: Xvfb is not installed (scripts/setup.sh)")
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen,
             "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            raise RigError(f"start the display: Xvfb gave no display number "
                           f"(exit {self.xvfb.poll()})")
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def close(self):
        if self.idle is not None:
            os.killpg(self.idle.pid, signal.SIGKILL)
            self.idle.wait()
            self.idle = None
        if os.path.isdir(self.prefix):
            subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
            self.xvfb = None
        shutil.rmtree(self.root, ignore_errors=True)
