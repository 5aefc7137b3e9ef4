#!/usr/bin/env python3
"""Runs every test registered with CTest in one or more build folders and counts them.

Native build folders run as they are. For a Windows build folder the runner first sets up
the Wine rig: a throw-away WINEPREFIX in which a crash ends the program with a failing exit
code, a private Xvfb display, a persistent Wine server and a small hidden-window program
that keeps Wine's desktop process alive between tests.

Each test gets GTEST_OUTPUT=xml:PATH. A GoogleTest program writes its cases there; a script
test may do the same. Without such a file a test counts once, passed when it exits 0. A
program that exits non-zero after reporting only passed cases (a crash at exit, say) adds
one failure.

The last line printed is "N passed, N failed" over all folders; the exit code is non-zero
when anything failed.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
TEST_TIMEOUT_SECONDS = 600


class Totals:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.failures = []


def is_windows_build(build_dir):
    cache = os.path.join(build_dir, "CMakeCache.txt")
    with open(cache, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("CMAKE_SYSTEM_NAME:") or line.startswith("CMAKE_TOOLCHAIN_FILE:"):
                if "Windows" in line or "mingw" in line:
                    return True
    return False


def list_tests(build_dir):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                         capture_output=True, text=True).stdout
    tests = []
    for t in json.loads(out).get("tests", []):
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        tests.append({
            "name": t["name"],
            "command": t["command"],
            "cwd": props.get("WORKING_DIRECTORY", build_dir),
            "labels": props.get("LABELS", []),
        })
    return tests


def count_xml(path):
    """(passed, failed) from a GoogleTest-style XML report, or None without one."""
    if not os.path.exists(path):
        return None
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return None
    passed = failed = 0
    for case in root.iter("testcase"):
        if case.get("result") == "skipped" or case.get("status") == "notrun":
            continue
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        else:
            passed += 1
    return passed, failed


def run_one(name, command, cwd, env, windows, log_dir):
    """Runs one test program; returns (passed, failed, log path)."""
    xml_path = os.path.join(log_dir, name + ".xml")
    log_path = os.path.join(log_dir, name + ".log")
    for stale in (xml_path, log_path):
        if os.path.exists(stale):
            os.remove(stale)
    test_env = dict(env)
    test_env["GTEST_OUTPUT"] = "xml:" + (("Z:" + xml_path) if windows else xml_path)
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(command, cwd=cwd, env=test_env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            code = proc.wait(timeout=TEST_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            with open(log_path, "ab") as log_again:
                log_again.write(b"\n*** timed out\n")
            code = -1
    counted = count_xml(xml_path)
    if counted is None:
        return (1, 0, log_path) if code == 0 else (0, 1, log_path)
    passed, failed = counted
    if code != 0 and failed == 0:
        failed = 1
    return passed, failed, log_path


class WineRig:
    """The Wine environment the Windows tests run in, set up once per run."""

    def __init__(self, build_dir, display=None):
        self.root = tempfile.mkdtemp(prefix="kvelta-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        self.xvfb = None
        self.idle = None
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": self.prefix,
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No Mono or Gecko installer dialogs on a fresh prefix.
            "WINEDLLOVERRIDES": "mscoree=;mshtml=",
            "KVELTA_THROWAWAY_PREFIX": "1",
        })
        self.env = env
        if display:
            env["DISPLAY"] = display
        else:
            self.start_display()
        self.quiet([WINE, "wineboot", "-i"])
        self.quiet([WINESERVER, "-w"])
        # A crash ends the program with a failing exit code instead of starting a debugger.
        self.quiet([WINE, "reg", "add",
                    r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug",
                    "/v", "Debugger", "/d", "", "/f"])
        self.quiet([WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver",
                    "/v", "Managed", "/d", "N", "/f"])
        self.quiet([WINE, "reg", "add", r"HKCU\Software\Wine\WineDbg",
                    "/v", "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0", "/f"])
        self.quiet([WINESERVER, "-w"])
        subprocess.Popen([WINESERVER, "-p"], env=self.env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait()
        # Warm up with all output discarded: Wine's helper processes inherit the first
        # program's output and would keep pipes open.
        self.quiet([WINE, "cmd", "/c", "exit"])
        idle = os.path.join(build_dir, "tests", "support", "kv_wine_idle.exe")
        if os.path.exists(idle):
            self.idle = subprocess.Popen([WINE, idle], env=self.env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)

    def quiet(self, command):
        subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)

    def start_display(self):
        if not shutil.which("Xvfb"):
            print("run_suites: Xvfb not found; window tests will fail", file=sys.stderr)
            return
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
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
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def close(self):
        if self.idle is not None:
            os.killpg(self.idle.pid, signal.SIGKILL)
            self.idle.wait()
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        shutil.rmtree(self.root, ignore_errors=True)


def run_build(build_dir, totals, rig_holder):
    build_dir = os.path.abspath(build_dir)
    windows = is_windows_build(build_dir)
    env = dict(os.environ)
    if windows:
        if rig_holder.get("rig") is None:
            started = time.time()
            rig_holder["rig"] = WineRig(build_dir)
            print(f"wine rig ready in {time.time() - started:.1f} s "
                  f"(display {rig_holder['rig'].env.get('DISPLAY', 'none')})", flush=True)
        env = rig_holder["rig"].env
    log_dir = os.path.join(build_dir, "test-logs")
    os.makedirs(log_dir, exist_ok=True)
    kind = "wine" if windows else "native"
    for test in list_tests(build_dir):
        started = time.time()
        passed, failed, log_path = run_one(test["name"], test["command"], test["cwd"], env,
                                           windows, log_dir)
        totals.passed += passed
        totals.failed += failed
        verdict = "FAIL" if failed else "ok  "
        print(f"{verdict} [{kind}] {test['name']}: {passed} passed, {failed} failed "
              f"({time.time() - started:.1f} s)", flush=True)
        if failed:
            totals.failures.append(f"[{kind}] {test['name']}")
            with open(log_path, encoding="utf-8", errors="replace") as log:
                lines = log.read().splitlines()
            for line in lines[-60:]:
                print("    | " + line)


def check_crash_counts(exe):
    """Proves the rig: a crashing Windows program must count as a failure."""
    log_dir = tempfile.mkdtemp(prefix="kvelta-crash-")
    try:
        passed, failed, _ = run_one("crash", [WINE, exe], os.getcwd(), dict(os.environ), True,
                                    log_dir)
    finally:
        shutil.rmtree(log_dir, ignore_errors=True)
    if failed == 1 and passed == 0:
        print("a crashing program counts as failed")
        return 0
    print(f"a crashing program counted as {passed} passed, {failed} failed", file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dirs", nargs="*")
    parser.add_argument("--check-crash", metavar="EXE",
                        help="run one crashing Windows program and expect it to count as failed")
    args = parser.parse_args()
    if args.check_crash:
        return check_crash_counts(args.check_crash)

    totals = Totals()
    rig_holder = {}
    try:
        for build_dir in args.build_dirs:
            run_build(build_dir, totals, rig_holder)
    finally:
        if rig_holder.get("rig") is not None:
            rig_holder["rig"].close()
    if totals.failures:
        print("failed: " + ", ".join(totals.failures))
    print(f"{totals.passed} passed, {totals.failed} failed")
    return 1 if totals.failed else 0


if __name__ == "__main__":
    sys.exit(main())
