#!/usr/bin/env python3
"""Runs K.Velta on a simulated board through Wine.

- kvelta-probe reads the simulated firmware of the board;
- kvelta.exe runs on a copy of that board, whose readings move from poll to poll (the
  simulator writes the program's mode switches into its board file, so the repository's
  boards stay untouched): on your own display when DISPLAY is set, until you end it with
  "Exit" in its notification-area icon's menu; otherwise on a private Xvfb display, from
  which a screenshot of the running program is saved as build/demo/kvelta.png.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

WINDOW_DEADLINE_SECONDS = 60

from kvrig.wine import WINE, WineRig

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIN64 = os.path.join(ROOT, "build", "win64")
DEMO_OUT = os.path.join(ROOT, "build", "demo")


def section(title):
    print("\n== " + title, flush=True)


DEFAULT_BOARD = "20-phases.board"
# Two polls after the first painting: the bars have moved by then.
POLLS_SECONDS = 7


def copy_board(board_name, scratch):
    """The simulator saves the program's writes into its board file: work on a copy."""
    board = os.path.join(scratch, board_name)
    shutil.copy(os.path.join(ROOT, "boards", board_name), board)
    return board


def run_probe(rig, board):
    board_name = os.path.basename(board)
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


def show_program(rig, board, own_display, scratch):
    name = "kvelta"
    command = [WINE, os.path.join(WIN64, "app", "kvelta.exe")]
    env = dict(rig.env, KVELTA_BOARD=board)
    if own_display:
        print("K.Velta runs: its close button hides it to the notification area, a click on "
              "the icon shows it again; end it with Exit in the icon's menu (right click)",
              flush=True)
        subprocess.run(command, env=env, stdin=subprocess.DEVNULL)
        return
    # A desktop of some colour under the program (a plain window of the picture, since this
    # display has no desktop of its own), and a compositing manager that blends the drop
    # shadow's partly transparent pixels over it, as a Windows desktop does.
    picture = os.path.join(scratch, "desktop.png")
    subprocess.run(["convert", "-size", "1280x1024", "gradient:#44586e-#1b2530", picture],
                   check=True)
    desktop = subprocess.Popen(["display", "-display", rig.env["DISPLAY"], "-geometry", "+0+0",
                                "-borderwidth", "0", picture], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    compositor = subprocess.Popen(["xcompmgr"], env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
    time.sleep(1)
    window = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    try:
        if not wait_until_painted(rig.env["DISPLAY"], window, scratch):
            print(f"{name}: no window appeared within {WINDOW_DEADLINE_SECONDS} s "
                  f"(exit {window.poll()})")
            return
        time.sleep(POLLS_SECONDS)
        shot = os.path.join(DEMO_OUT, name + ".png")
        capture(rig.env["DISPLAY"], shot)
        print(f"{name}: screenshot saved as {os.path.relpath(shot, ROOT)}")
    finally:
        if window.poll() is None:
            window.kill()
        window.wait()
        for helper in (compositor, desktop):
            helper.terminate()
            helper.wait()


def main():
    os.makedirs(DEMO_OUT, exist_ok=True)
    own_display = os.environ.get("DISPLAY")
    rig = WineRig(WIN64, display=own_display)
    scratch = tempfile.mkdtemp(prefix="kvelta-demo-")
    try:
        # Another shipped board may be named: tools/demo.py 8-phases.board
        board = copy_board(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_BOARD, scratch)
        section("The simulated board, as the firmware reports it")
        run_probe(rig, board)

        section("K.Velta")
        show_program(rig, board, own_display, scratch)
    finally:
        rig.close()
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
