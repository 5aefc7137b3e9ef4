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


def show_window(rig, exe, args, name, own_display):
    command = [WINE, exe] + args
    if own_display:
        print(f"{name}: close its window to go on", flush=True)
        subprocess.run(command, env=rig.env, stdin=subprocess.DEVNULL)
        return
    window = subprocess.Popen(command, env=rig.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    time.sleep(4)
    shot = os.path.join(DEMO_OUT, name + ".png")
    subprocess.run(["import", "-display", rig.env["DISPLAY"], "-window", "root", shot],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    window.kill()
    window.wait()
    print(f"{name}: screenshot saved as {os.path.relpath(shot, ROOT)}")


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
                    [] if own_display else ["--seconds", "10"], "gallery", own_display)
        show_window(rig, os.path.join(WIN64, "tools", "glowdemo", "kvelta-glowdemo.exe"), [],
                    "glowdemo", own_display)
    finally:
        rig.close()
        shutil.rmtree(scratch, ignore_errors=True)

    section("The pixel engine")
    bench = os.path.join(ROOT, "build", "bench", "bench", "kvelta_bench")
    return subprocess.run([bench, "--benchmark_min_time=0.1"]).returncode


if __name__ == "__main__":
    sys.exit(main())
