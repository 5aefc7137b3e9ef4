#!/usr/bin/env python3
"""Runs a Windows test program that needs what only the X display can give it.

    screen_driver.py [--wine WINE] [--screenshot PNG] PROGRAM [ARGS...]

While the program runs, a compositing manager (xcompmgr) blends the partly transparent
pixels of layered windows, as a Windows desktop does, and the driver moves and presses the
real mouse pointer (xdotool) when the program asks. The display is DISPLAY's.

The program asks through files in the folder named by KV_SCREEN_DRIVER (a Windows path to a
fresh folder): it writes NNN.request, one command a line, and waits for NNN.done, which
holds "ok" or what went wrong. Commands:

    move X Y          put the pointer at (X, Y) and wait until it is there
    down B / up B     press / release mouse button B
    click B           press and release button B
    wait NAME         wait until the program creates the file NAME in the folder (then
                      remove it)
    screenshot X Y W H  save that part of the screen as the --screenshot file (if given)

The driver's exit code is the program's; the program's GoogleTest report (GTEST_OUTPUT) is
written by the program itself.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

POLL_SECONDS = 0.02
# Generous: the machine may be loaded; the limits only keep a broken run from hanging.
POINTER_LIMIT_SECONDS = 20
WAIT_LIMIT_SECONDS = 60


def quiet(command, **kwargs):
    return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, **kwargs)


def pointer():
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values.get("X", -1)), int(values.get("Y", -1))


def move(x, y):
    # --sync once hung on this display: move, then watch the pointer arrive.
    quiet(["xdotool", "mousemove", str(x), str(y)])
    deadline = time.time() + POINTER_LIMIT_SECONDS
    while pointer() != (x, y):
        if time.time() > deadline:
            return f"pointer did not reach {x},{y} (at {pointer()})"
        time.sleep(POLL_SECONDS)
        quiet(["xdotool", "mousemove", str(x), str(y)])
    return None


def wait_for(path):
    deadline = time.time() + WAIT_LIMIT_SECONDS
    while not os.path.exists(path):
        if time.time() > deadline:
            return f"{os.path.basename(path)} never came"
        time.sleep(POLL_SECONDS)
    return None


def perform(line, folder, screenshot):
    words = line.split()
    if not words:
        return None
    verb, args = words[0], words[1:]
    if verb == "move":
        return move(int(args[0]), int(args[1]))
    if verb in ("down", "up", "click"):
        result = quiet(["xdotool", "mouse" + verb if verb != "click" else "click", args[0]])
        return None if result.returncode == 0 else f"xdotool {verb} failed"
    if verb == "wait":
        path = os.path.join(folder, args[0])
        problem = wait_for(path)
        if not problem:
            # Used up: a later request waits for a fresh signal.
            os.remove(path)
        return problem
    if verb == "screenshot":
        if screenshot:
            x, y, w, h = (int(a) for a in args)
            result = quiet(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                            "+repage", "-strip", screenshot])
            if result.returncode != 0:
                return "import failed"
        return None
    return f"unknown command {line!r}"


def serve(program, folder, screenshot):
    """Answers requests until the program ends; returns its exit code."""
    served = 0
    while True:
        request = os.path.join(folder, f"{served:03d}.request")
        if os.path.exists(request):
            with open(request, encoding="utf-8") as f:
                lines = f.read().splitlines()
            problem = None
            for line in lines:
                problem = perform(line, folder, screenshot)
                if problem:
                    break
            done = os.path.join(folder, f"{served:03d}.done")
            with open(done + ".tmp", "w", encoding="utf-8") as f:
                f.write(problem or "ok")
            os.replace(done + ".tmp", done)
            served += 1
            continue
        code = program.poll()
        if code is not None:
            return code
        time.sleep(POLL_SECONDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", default=None)
    parser.add_argument("--screenshot", default=None)
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.program:
        parser.error("no program")
    for tool in ("xdotool", "xcompmgr"):
        if not shutil.which(tool):
            print(f"screen_driver: {tool} not found (scripts/setup.sh installs it)",
                  file=sys.stderr)
            return 1
    if not os.environ.get("DISPLAY"):
        print("screen_driver: no DISPLAY", file=sys.stderr)
        return 1

    folder = tempfile.mkdtemp(prefix="kvelta-screen-")
    compositor = subprocess.Popen(["xcompmgr"], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
    env = dict(os.environ)
    env["KV_SCREEN_DRIVER"] = "Z:" + folder.replace("/", "\\")
    command = ([args.wine] if args.wine else []) + args.program
    if args.screenshot:
        args.screenshot = os.path.abspath(args.screenshot)
    try:
        program = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL)
        try:
            return serve(program, folder, args.screenshot)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
    finally:
        compositor.terminate()
        try:
            compositor.wait(timeout=10)
        except subprocess.TimeoutExpired:
            compositor.kill()
            compositor.wait()
        # Leave no button pressed for whatever runs next on this display.
        quiet(["xdotool", "mouseup", "1"])
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
