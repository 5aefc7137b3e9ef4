#!/usr/bin/env python3
"""Shows what K.Velta can do so far, on a simulated board, through Wine.

- kvelta-probe reads the simulated firmware of two shipped boards;
- the gallery and the glow demo windows open: on your own display when DISPLAY is set,
  otherwise on a private Xvfb display, from which screenshots are saved under build/demo/;
- the pixel engine's benchmarks run, each against a plain loop of the same arithmetic.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

WINDOW_DEADLINE_SECONDS = 60

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_suites import WINE, WineRig  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIN64 = os.path.join(ROOT, "build", "win64")
DEMO_OUT = os.path.join(ROOT, "build", "demo")


def section(title):
    print("\n== " + title, flush=True)


def run_probe(rig, board_name, scratch):
    # The simulator saves the program's writes into its board file: work on a copy.
    board = os.path.join(scratch, board_name)
    shutil.copy(os.path.join(ROOT, "boards", board_name), board)
    env = dict(rig.env, KVELTA_BOARD=board)
    probe = os.path.join(WIN64, "tools", "probe", "kvelta-probe.exe")
    result = subprocess.run([WINE, probe], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=60)
    print(f"$ KVELTA_BOARD=boards/{board_name} kvelta-probe.exe   (exit {result.returncode})")
    print(result.stdout.rstrip())


def capture(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)


def wait_until_painted(display, window, scratch):
    """Waits until the program's window is on the display and two screenshots in a row are
    the same, so that its first painting is done. False when the deadline passes first or
    the program ends."""
    deadline = time.monotonic() + WINDOW_DEADLINE_SECONDS
    raw = [os.path.join(scratch, "screen-a.rgb"), os.path.join(scratch, "screen-b.rgb")]
    previous = None
    turn = 0
    while time.monotonic() < deadline and window.poll() is None:
        capture(display, "rgb:" + raw[turn])
        with open(raw[turn], "rb") as f:
            pixels = f.read()
        # The desktop alone is one colour; the program's window is not.
        painted = len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3 * 4099))) > 1
        if painted and pixels == previous:
            return True
        previous = pixels
        turn = 1 - turn
    return False


def show_window(rig, exe, args, name, own_display, scratch):
    command = [WINE, exe] + args
    if own_display:
        print(f"{name}: close its window to go on", flush=True)
        subprocess.run(command, env=rig.env, stdin=subprocess.DEVNULL)
        return
    window = subprocess.Popen(command, env=rig.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    try:
        if not wait_until_painted(rig.env["DISPLAY"], window, scratch):
            print(f"{name}: no window appeared within {WINDOW_DEADLINE_SECONDS} s "
                  f"(exit {window.poll()})")
            return
        shot = os.path.join(DEMO_OUT, name + ".png")
        capture(rig.env["DISPLAY"], shot)
        print(f"{name}: screenshot saved as {os.path.relpath(shot, ROOT)}")
    finally:
        if window.poll() is None:
            window.kill()
        window.wait()


def main():
    os.makedirs(DEMO_OUT, exist_ok=True)
    own_display = os.environ.get("DISPLAY")
    rig = WineRig(WIN64, display=own_display)
    scratch = tempfile.mkdtemp(prefix="kvelta-demo-")
    try:
        section("The phase monitor on simulated boards")
        run_probe(rig, "16-phases.board", scratch)
        run_probe(rig, "feature-disabled.board", scratch)

        section("The skinned windows")
        show_window(rig, os.path.join(WIN64, "tools", "gallery", "kvelta-gallery.exe"),
                    [] if own_display else ["--seconds", "60"], "gallery", own_display, scratch)
        show_window(rig, os.path.join(WIN64, "tools", "glowdemo", "kvelta-glowdemo.exe"), [],
                    "glowdemo", own_display, scratch)
    finally:
        rig.close()
        shutil.rmtree(scratch, ignore_errors=True)

    section("The pixel engine")
    bench = os.path.join(ROOT, "build", "bench", "bench", "kvelta_bench")
    return subprocess.run([bench, "--benchmark_min_time=0.1"]).returncode


if __name__ == "__main__":
    sys.exit(main())
