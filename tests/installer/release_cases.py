#!/usr/bin/python3
"""The release as a board owner gets it: what scripts/release.sh wrote, and its installers
run under Wine in the suite runner's throw-away 64-bit prefix: the x64 one as on 64-bit
Windows, the x86 one as 64-bit Windows runs a 32-bit installer (into Program Files (x86),
its Add/Remove Programs entry under WOW6432Node).

    release_cases.py --release FOLDER --version X.Y.Z --tool kv-wintool.exe --boards BOARDS
                     --group contents|install|upgrade|folder|pages [--arch x64|x86]
                     [--screenshots FOLDER] [CASE...]

FOLDER is what scripts/release.sh wrote (scripts/test.sh makes build/release before the
suites run). The installer's cases run in one prefix and may find the program installed by
an earlier group: a silent install, the installed program on a simulated board, an install
over a running copy, an uninstall with a running copy, a chosen folder, the pages clicked
through. Each case is reported in a GoogleTest-style XML file when GTEST_OUTPUT
names one.
"""

import argparse
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import zipfile

sys.dont_write_bytecode = True  # nothing written into the source tree

from kvharness import (Program, Rig, WinTool, copy_board, end_programs, expect, run_cases,
                       wait_until, windows_path)
from kvrig.windowcommands import EXIT, MAIN_CLASS, MAIN_TITLE, TAG

# The Add/Remove Programs entry as the 64-bit registry shows it, by installer.
UNINSTALL_KEYS = {
    "x64": r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\K.Velta",
    "x86": r"HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\K.Velta"}
# The default folder, by installer.
PROGRAM_FILES_FOLDERS = {"x64": "Program Files", "x86": "Program Files (x86)"}
PUBLISHER = "The K.Velta project"
SETTINGS_KEY = r"HKCU\Software\VELM\Kelvix"
TASK_NS = {"t": "http://schemas.microsoft.com/windows/2004/02/mit/task"}
PROGRAM_FILES = ("kvelta.exe", "pngio.dll", "kvelta-probe.exe")
INSTALLED_FILES = PROGRAM_FILES + ("README.txt", "logon-task.xml", "uninstall.exe")
MACHINE = {"x64": 0x8664, "x86": 0x014C}


# --- Reading binaries -------------------------------------------------------------------------


def pe_machine(data):
    """The machine field of a PE image's file header."""
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        raise AssertionError("not a PE image")
    return struct.unpack_from("<H", data, offset + 4)[0]


def pictures_in(folder):
    """The picture files below a resource folder, each display scale's set in its own
    folder: "close_n.png", "150/close_n.png", ..."""
    found = []
    for here, _, files in os.walk(folder):
        relative = os.path.relpath(here, folder)
        found += [name if relative == "." else f"{relative}/{name}" for name in files]
    return sorted(found)


def version_resource(data):
    """(file version from VS_FIXEDFILEINFO, the ProductVersion string) of a PE image; the
    first version resource in the file (an NSIS installer's own, before its data)."""
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        raise AssertionError("no version resource")
    ms, ls = struct.unpack_from("<II", data, at + 8)
    fixed = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    key = "ProductVersion\0".encode("utf-16-le")
    k = data.find(key, at)
    if k < 0:
        raise AssertionError("no ProductVersion string")
    k += len(key)
    k += (4 - k % 4) % 4  # the value starts on a 32-bit boundary
    end = k
    while data[end:end + 2] != b"\0\0":
        end += 2
    return fixed, data[k:end].decode("utf-16-le")


def sections(path):
    """The section names objdump sees in a PE image."""
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-h", path], check=True,
                         capture_output=True, text=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*\d+\s+(\S+)", out, re.M)]


def debug_link(path):
    """The file name in a PE image's .gnu_debuglink section."""
    return debug_link_section(path).split(b"\0", 1)[0].decode()


def debug_link_crc(path):
    """The CRC-32 of the symbols file, as a PE image's .gnu_debuglink section holds it: after
    the name, its terminating zero and the padding to four bytes."""
    data = debug_link_section(path)
    at = (data.index(b"\0") + 4) & ~3
    return int.from_bytes(data[at:at + 4], "little")


def debug_link_section(path):
    """The bytes of a PE image's .gnu_debuglink section, as objdump shows them."""
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-s", "-j", ".gnu_debuglink", path],
                         check=True, capture_output=True, text=True).stdout
    data = b""
    for line in out.splitlines():
        fields = line.split()
        if len(fields) > 1 and re.fullmatch(r"[0-9a-f]+", fields[0]):
            data += bytes.fromhex("".join(f for f in fields[1:5] if re.fullmatch(r"[0-9a-f]{1,8}", f)))
    return data


def seven_zip_names(archive):
    """The paths 7-Zip lists inside an archive (an NSIS installer too)."""
    out = subprocess.run(["7z", "l", "-slt", archive], check=True, capture_output=True,
                         text=True).stdout
    return [line[len("Path = "):].replace("\\", "/") for line in out.splitlines()
            if line.startswith("Path = ")][1:]  # the first is the archive itself


def seven_zip_file(archive, name, folder):
    subprocess.run(["7z", "x", "-y", f"-o{folder}", archive, name], check=True,
                   capture_output=True)
    with open(os.path.join(folder, name.replace("\\", "/")), "rb") as f:
        return f.read()


def uninstall_waiting(rig, folder):
    """The uninstaller installed in folder, silent, in the form that waits until it is done
    (_?=): it then leaves itself, and so the folder, behind. Its exit code."""
    code, _, _ = rig.wine([os.path.join(folder, "uninstall.exe"), "/S",
                           "_?=" + windows_path(folder)], timeout=120)
    return code


# --- Context ----------------------------------------------------------------------------------


class Context:
    def __init__(self, args, rig):
        self.rig = rig
        self.tool = WinTool(rig, args.tool)
        self.release = os.path.abspath(args.release)
        self.version = args.version
        self.boards = os.path.abspath(args.boards)
        self.screenshots = args.screenshots
        self.pictures = pictures_in(os.path.join(os.path.dirname(self.boards), "resource"))
        self.arch = args.arch
        self.uninstall_key = UNINSTALL_KEYS[self.arch]
        self.drive_c = os.path.join(rig.env["WINEPREFIX"], "drive_c")
        self.folder = os.path.join(self.drive_c, PROGRAM_FILES_FOLDERS[self.arch], "K.Velta")
        self.windows_folder = "C:\\" + PROGRAM_FILES_FOLDERS[self.arch] + "\\K.Velta"
        self.running = []

    def release_file(self, kind):
        names = {"x64-setup": f"kvelta-{self.version}-x64-setup.exe",
                 "x86-setup": f"kvelta-{self.version}-x86-setup.exe",
                 "x64.zip": f"kvelta-{self.version}-x64.zip",
                 "x86.zip": f"kvelta-{self.version}-x86.zip"}
        return os.path.join(self.release, names[kind])

    def zip_member(self, arch, name):
        with zipfile.ZipFile(self.release_file(f"{arch}.zip")) as z:
            return z.read(f"kvelta-{self.version}-{arch}/{name}")

    # The installer and the installed program.

    def install(self, *switches):
        code, out, err = self.rig.wine([self.release_file(f"{self.arch}-setup"), "/S"] +
                                       list(switches),
                                       timeout=180)
        return code

    def installed(self, *parts):
        return os.path.join(self.folder, *parts)

    def ensure_installed(self):
        if not os.path.exists(self.installed("uninstall.exe")):
            expect("silent install: exit code", self.install(), 0)

    def start_installed(self, scratch, args=()):
        board = copy_board(os.path.join(self.boards, "16-phases.board"), scratch)
        program = Program.start(self.rig, self.installed("kvelta.exe"), args, board=board,
                                log_dir=scratch)
        self.running.append(program)
        return program

    def main_window(self, visible=None):
        return self.tool.wait(cls=MAIN_CLASS, title=MAIN_TITLE, visible=visible)

    def no_copy_left(self):
        for program in self.running:
            expect("the running copy's exit code", program.wait(), 0)
        self.running = []
        expect("a K.Velta window after the installer ran",
               self.tool.find(cls=MAIN_CLASS, title=MAIN_TITLE), None)

    def end_all(self):
        end_programs(self.tool, self.running)
        self.running = []

    def entry(self, name):
        return self.rig.reg_query(name, key=self.uninstall_key)

    def uninstall_waiting(self, folder):
        return uninstall_waiting(self.rig, folder)

    def entries(self):
        """Every value of the Add/Remove Programs entry: {name: (type, value)}."""
        code, out, _ = self.rig.wine(["reg", "query", self.uninstall_key])
        values = {}
        for line in out.splitlines() if code == 0 else []:
            parts = line.split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                data = parts[2].strip() if len(parts) > 2 else ""
                values[parts[0]] = (parts[1], int(data, 0) if parts[1] == "REG_DWORD" else data)
        return values

    def shortcut(self):
        return os.path.join(self.drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                            "Programs", "K.Velta.lnk")

    def wine_task(self):
        return os.path.join(self.drive_c, "windows", "system32", "tasks", "K.Velta")


def with_cleanup(case):
    def run(c, scratch):
        try:
            case(c, scratch)
        finally:
            c.end_all()
    run.__name__ = case.__name__
    return run


# --- The release folder -----------------------------------------------------------------------


def case_the_release_folder_holds_exactly_what_ships(c, scratch):
    """Four files, their checksums and the split-off symbols, nothing else."""
    v = c.version
    packages = [f"kvelta-{v}-x64-setup.exe", f"kvelta-{v}-x86-setup.exe",
                f"kvelta-{v}-x64.zip", f"kvelta-{v}-x86.zip"]
    found = sorted(os.path.relpath(os.path.join(root, name), c.release)
                   for root, _, names in os.walk(c.release) for name in names)
    symbols = [f"symbols/{arch}/{name}.debug" for arch in ("x64", "x86") for name in PROGRAM_FILES]
    expect("the release's files", found, sorted(packages + ["SHA256SUMS"] + symbols))
    with open(os.path.join(c.release, "SHA256SUMS"), encoding="ascii") as f:
        lines = f.read().splitlines()
    wanted = []
    for name in packages:
        with open(os.path.join(c.release, name), "rb") as f:
            wanted.append(f"{hashlib.sha256(f.read()).hexdigest()}  {name}")
    expect("SHA256SUMS", lines, wanted)


def case_zips_carry_the_program_of_their_bitness(c, scratch):
    """Each zip: the three binaries of its bitness without debug information (a debug link
    to their symbols instead), README.txt and every picture; versions everywhere."""
    for arch in ("x64", "x86"):
        top = f"kvelta-{c.version}-{arch}/"
        with zipfile.ZipFile(c.release_file(f"{arch}.zip")) as z:
            names = sorted(n for n in z.namelist() if not n.endswith("/"))
        expect(f"{arch} zip", names,
               sorted([top + n for n in PROGRAM_FILES + ("README.txt",)] +
                      [top + "resource/" + p for p in c.pictures]))
        readme = c.zip_member(arch, "README.txt").decode("ascii")
        check_readme(readme, f"{arch} zip's README.txt", arch, installed=False)
        for name in PROGRAM_FILES:
            data = c.zip_member(arch, name)
            expect(f"{arch} {name}: machine", pe_machine(data), MACHINE[arch])
            expect(f"{arch} {name}: version", version_resource(data),
                   (c.version + ".0", c.version))
            path = os.path.join(scratch, f"{arch}-{name}")
            with open(path, "wb") as f:
                f.write(data)
            debug = [s for s in sections(path) if s.startswith(".debug")]
            expect(f"{arch} {name}: debug sections", debug, [])
            expect(f"{arch} {name}: debug link", debug_link(path), name + ".debug")
            symbols = os.path.join(c.release, "symbols", arch, name + ".debug")
            if ".debug_info" not in sections(symbols):
                raise AssertionError(f"{symbols} holds no debug information")


def check_readme(readme, what, arch, installed):
    """README.txt tells the package it comes in, the 193 advice of its build, the stored
    sense of the settings, and (installed) the task's definition and the waiting uninstall."""
    text = " ".join(readme.split())
    needed = [f"{'installed' if installed else 'portable'}", "-b", "kvelta-probe.exe",
              r"HKEY_CURRENT_USER\Software\VELM\Kelvix",
              '"RunAtSystemStartup" stored inverted: 0 means on',
              {"x64": "use the x86 build of K.Velta, which runs on 64-bit Windows too",
               "x86": "on 64-bit Windows use the x64 build of K.Velta"}[arch]]
    if arch == "x86":
        needed.append("also the build for 64-bit Windows on a board whose firmware service "
                      "library (VMACPI.DLL) exists for 32-bit Windows only")
    if installed:
        needed += ["logon-task.xml", "uninstall.exe /S _?=<this folder>"]
    for phrase in needed:
        if phrase not in text:
            raise AssertionError(f"{what} does not say {phrase!r}:\n{readme}")
    if not installed and "logon-task.xml" in text:
        raise AssertionError(f"{what} speaks of a logon-task.xml the zip does not have")
    if "\r\n" not in readme or "\n" in readme.replace("\r\n", ""):
        raise AssertionError(f"{what} has other line ends than CR LF")


def case_installers_carry_the_zips_binaries(c, scratch):
    """7-Zip lists each installer: the x86 one carries the 32-bit build, byte for byte the
    x86 zip's binaries, the x64 one the 64-bit build; both installers
    carry the version."""
    for arch in ("x64", "x86"):
        installer = c.release_file(f"{arch}-setup")
        with open(installer, "rb") as f:
            data = f.read()
        expect(f"{arch} installer: machine", pe_machine(data), MACHINE[arch])
        expect(f"{arch} installer: version", version_resource(data),
               (c.version + ".0", c.version))
        names = seven_zip_names(installer)
        for name in PROGRAM_FILES + ("README.txt",) + tuple("resource/" + p for p in c.pictures):
            if name not in names:
                raise AssertionError(f"{arch} installer lacks {name}: {names}")
        for name in PROGRAM_FILES:
            inside = seven_zip_file(installer, name, os.path.join(scratch, arch))
            if inside != c.zip_member(arch, name):
                raise AssertionError(f"{arch} installer's {name} differs from the zip's")
        readme = seven_zip_file(installer, "README.txt", os.path.join(scratch, arch))
        check_readme(readme.decode("ascii"), f"{arch} installer's README.txt", arch,
                     installed=True)


# --- The 64-bit installer under Wine ---------------------------------------------------------


def check_logon_task(c, folder_windows):
    """logon-task.xml beside the program, as registered; and Wine's task file."""
    with open(os.path.join(c.installed(), "logon-task.xml") if folder_windows is None
              else folder_windows[1], "rb") as f:
        raw = f.read()
    expect("logon-task.xml starts with the UTF-16 byte order mark", raw[:2], b"\xff\xfe")
    task = ET.fromstring(raw.decode("utf-16"))
    folder = folder_windows[0] if folder_windows else c.windows_folder
    trigger = task.find("t:Triggers/t:LogonTrigger", TASK_NS)
    if trigger is None:
        raise AssertionError("no logon trigger")
    expect("the logon trigger's user (any user)", trigger.find("t:UserId", TASK_NS), None)
    principal = task.find("t:Principals/t:Principal", TASK_NS)
    expect("principal: the group of users who log on",
           principal.findtext("t:GroupId", None, TASK_NS), "S-1-5-32-545")
    expect("principal: run level", principal.findtext("t:RunLevel", None, TASK_NS),
           "HighestAvailable")
    expect("principal: no stored user or password",
           (principal.find("t:UserId", TASK_NS), principal.find("t:LogonType", TASK_NS)),
           (None, None))
    settings = task.find("t:Settings", TASK_NS)
    for name, value in (("ExecutionTimeLimit", "PT0S"), ("DisallowStartIfOnBatteries", "false"),
                        ("StopIfGoingOnBatteries", "false"), ("Enabled", "true")):
        expect(f"settings: {name}", settings.findtext(f"t:{name}", None, TASK_NS), value)
    execute = task.find("t:Actions/t:Exec", TASK_NS)
    expect("action: command", execute.findtext("t:Command", None, TASK_NS),
           f'"{folder}\\kvelta.exe"')
    expect("action: arguments", execute.findtext("t:Arguments", None, TASK_NS), "-b")
    if not os.path.exists(c.wine_task()):
        raise AssertionError("the task scheduler holds no task K.Velta")


@with_cleanup
def case_a_silent_install_makes_files_shortcut_task_and_entry(c, scratch):
    """/S into the default folder (Program Files of the installer's bitness): the files, the
    Start-menu shortcut, the logon task and the Add/Remove Programs entry, in the registry
    view of the installer's bitness."""
    c.rig.reg_add("Mode", 0)  # a user's setting, which no install touches
    expect("silent install: exit code", c.install(), 0)
    expect("installed files", sorted(os.listdir(c.installed())),
           sorted(INSTALLED_FILES + ("resource",)))
    expect("installed pictures", pictures_in(c.installed("resource")), c.pictures)
    for name in PROGRAM_FILES:
        with open(c.installed(name), "rb") as f:
            if f.read() != c.zip_member(c.arch, name):
                raise AssertionError(f"installed {name} differs from the {c.arch} zip's")
    if not os.path.exists(c.shortcut()):
        raise AssertionError(f"no shortcut {c.shortcut()}")
    check_logon_task(c, None)
    folder = c.windows_folder
    entry = c.entries()
    size = entry.pop("EstimatedSize", None)
    expect("entry", entry,
           {"DisplayName": ("REG_SZ", "K.Velta"),
            "Publisher": ("REG_SZ", PUBLISHER),
            "DisplayVersion": ("REG_SZ", c.version),
            "DisplayIcon": ("REG_SZ", folder + r"\kvelta.exe,0"),
            "InstallLocation": ("REG_SZ", folder),
            "UninstallString": ("REG_SZ", f'"{folder}\\uninstall.exe"'),
            "QuietUninstallString": ("REG_SZ", f'"{folder}\\uninstall.exe" /S'),
            "NoModify": ("REG_DWORD", 1), "NoRepair": ("REG_DWORD", 1)})
    total = sum(os.path.getsize(os.path.join(root, n))
                for root, _, names in os.walk(c.installed()) for n in names)
    if size is None or size[0] != "REG_DWORD" or abs(size[1] - total // 1024) > 8:
        raise AssertionError(f"EstimatedSize {size}, the folder holds {total // 1024} KiB")
    expect("the user's settings", c.rig.reg_query("Mode"), ("REG_DWORD", 0))
    expect("a silent install starts no program",
           c.tool.find(cls=MAIN_CLASS, title=MAIN_TITLE), None)


@with_cleanup
def case_the_installed_program_runs_from_its_folder(c, scratch):
    """kvelta.exe from Program Files on a simulated board: its window, its pictures, its
    readings; its own exit command ends it with 0."""
    c.ensure_installed()
    program = c.start_installed(scratch)
    window = c.main_window(visible=True)
    expect("window size (the 16-phase layout)", (window.width, window.height), (680, 347))
    wait_until(lambda: any(line.startswith("~~~K.Velta Total:")
                           for line in program.trace_lines()), "a poll")
    c.tool.post(window, EXIT, TAG)
    expect("exit code", program.wait(), 0)
    c.running = []
    code, out, _ = c.rig.wine([c.installed("kvelta-probe.exe")])
    if "enabled:" not in out:
        raise AssertionError(f"kvelta-probe printed {out!r} (exit {code})")


@with_cleanup
def case_installing_again_ends_the_running_copy_first(c, scratch):
    """An install over an older installed version while it runs: the copy gets its exit
    command and ends with 0; files, task and entry are written again; nothing runs
    afterwards; the settings stay. Over a newer version a silent install changes nothing."""
    c.ensure_installed()
    c.rig.reg_add("Mode", 0)
    os.remove(c.installed("logon-task.xml"))
    c.rig.wine(["schtasks", "/Delete", "/TN", "K.Velta", "/F"])
    c.start_installed(scratch)
    c.main_window(visible=True)

    c.rig.reg_add("DisplayVersion", "999.0.0", kind="REG_SZ", key=c.uninstall_key)
    expect("install over a newer version: exit code", c.install(), 2)
    expect("after a refused install: the copy runs", c.running[0].running(), True)
    expect("after a refused install: logon-task.xml", os.path.exists(c.installed("logon-task.xml")),
           False)

    c.rig.reg_add("DisplayVersion", "0.9.0", kind="REG_SZ", key=c.uninstall_key)
    expect("install over a running copy: exit code", c.install(), 0)
    c.no_copy_left()
    check_logon_task(c, None)
    expect("entry written again", c.entry("DisplayVersion"), ("REG_SZ", c.version))
    expect("the user's settings", c.rig.reg_query("Mode"), ("REG_DWORD", 0))


@with_cleanup
def case_uninstalling_ends_the_running_copy_and_removes_everything(c, scratch):
    """The quiet uninstall command with a hidden copy running (-b): the copy ends with 0;
    files, folder, shortcut, task and entry go; the settings stay."""
    c.ensure_installed()
    c.rig.reg_add("Mode", 0)
    c.start_installed(scratch, ["-b"])
    c.main_window(visible=False)
    uninstall = c.entry("QuietUninstallString")[1]
    expect("the quiet uninstall command", uninstall, f'"{c.windows_folder}\\uninstall.exe" /S')
    # The uninstaller copies itself away and returns at once; the copy does the work.
    code, _, _ = c.rig.wine([c.installed("uninstall.exe"), "/S"])
    expect("uninstaller: exit code", code, 0)
    wait_until(lambda: not os.path.exists(c.folder), "the program's folder removed", limit=60)
    c.no_copy_left()
    expect("shortcut", os.path.exists(c.shortcut()), False)
    wait_until(lambda: not os.path.exists(c.wine_task()), "the task removed")
    wait_until(lambda: c.entry("DisplayName") is None, "the entry removed")
    expect("the user's settings", c.rig.reg_query("Mode"), ("REG_DWORD", 0))


@with_cleanup
def case_a_chosen_folder_with_an_ampersand(c, scratch):
    """/D= installs where it says; the task's definition carries the path as XML text; the
    uninstaller then leaves nothing of it."""
    folder = r"C:\R&D\K.Velta"
    unix = os.path.join(c.drive_c, "R&D", "K.Velta")
    expect("install with /D=: exit code", c.install("/D=" + folder), 0)
    expect("installed files", sorted(os.listdir(unix)), sorted(INSTALLED_FILES + ("resource",)))
    check_logon_task(c, (folder, os.path.join(unix, "logon-task.xml")))
    expect("entry's folder", c.entry("InstallLocation"), ("REG_SZ", folder))
    # The waiting form returns once the work is done: at most the uninstaller itself is left
    # (Windows keeps a running program's file; Wine may let it go).
    expect("waiting uninstaller: exit code", c.uninstall_waiting(unix), 0)
    left = os.listdir(unix) if os.path.exists(unix) else []
    if left not in ([], ["uninstall.exe"]):
        raise AssertionError(f"the waiting uninstaller returned with {left} left")
    expect("the entry", c.entry("DisplayName"), None)
    shutil.rmtree(unix, ignore_errors=True)


WM_COMMAND = 0x0111
IDOK = 1  # the wizard's Next, Install and Finish button


@with_cleanup
def case_the_pages_and_start_on_finish(c, scratch):
    """An install a person clicks through: welcome, folder, progress, finish with
    "Start K.Velta", which is checked and starts the program when Finish is pressed."""
    board = copy_board(os.path.join(c.boards, "16-phases.board"), scratch)
    setup = Program.start(c.rig, c.release_file("x64-setup"), board=board, log_dir=scratch)
    caption = f"K.Velta {c.version} Setup"
    shots = []

    wizards = []

    def page(text):
        """The wizard once one of its controls shows the text (each page's controls live only
        while it is shown). The listing is searched as text: some of the pages' texts run
        over several lines. The wizard is found by its caption once: the later pages add a
        blank to it."""
        if not wizards:
            wizards.append(c.tool.wait(cls="#32770", title=caption, visible=True, limit=60))
        wizard = wizards[0]
        wait_until(lambda: f'title="{text}"' in c.tool.run(
            ["children"] + WinTool.selection(hwnd=wizard))[1], f"the page with {text!r}")
        return c.tool.find(hwnd=wizard.hwnd)

    def shoot(wizard):
        if c.screenshots:
            time.sleep(1)  # the page's pictures painted
            path = c.rig.capture(os.path.join(scratch, f"page{len(shots)}.png"))
            shots.append((path, wizard))

    try:
        shoot(page(f"Welcome to K.Velta {c.version}"))
        c.tool.post(page(f"Welcome to K.Velta {c.version}"), WM_COMMAND, IDOK, 0)
        c.tool.post(page("Destination Folder"), WM_COMMAND, IDOK, 0)
        finish = page("Start K.Velta")
        shoot(finish)
        c.tool.post(finish, WM_COMMAND, IDOK, 0)
        expect("setup: exit code", setup.wait(limit=60), 0)
        window = c.main_window(visible=True)
        expect("the started program's folder",
               c.tool.find(cls=MAIN_CLASS, title=MAIN_TITLE, process="kvelta.exe") is not None,
               True)
        c.tool.post(window, EXIT, TAG)
        c.tool.wait_gone(cls=MAIN_CLASS, title=MAIN_TITLE)
    finally:
        setup.kill()
    if c.screenshots:
        from PIL import Image
        crops = []
        for path, w in shots:
            with Image.open(path) as screen:
                crops.append(screen.convert("RGB").crop((w.left, w.top, w.right, w.bottom)))
        gap = 16
        sheet = Image.new("RGB", (sum(i.width for i in crops) + gap * (len(crops) + 1),
                                  max(i.height for i in crops) + 2 * gap), (58, 72, 88))
        x = gap
        for crop in crops:
            sheet.paste(crop, (x, gap))
            x += crop.width + gap
        os.makedirs(c.screenshots, exist_ok=True)
        sheet.save(os.path.join(c.screenshots, "installer.png"))
    expect("waiting uninstaller: exit code", c.uninstall_waiting(c.folder), 0)
    shutil.rmtree(c.folder, ignore_errors=True)  # the uninstaller, where it is left


# The cases in groups, each a test of its own that stays well inside the runner's time per
# test. A group that needs the program installed installs it when it is not.
GROUPS = {
    "contents": [case_the_release_folder_holds_exactly_what_ships,
                 case_zips_carry_the_program_of_their_bitness,
                 case_installers_carry_the_zips_binaries],
    "install": [case_a_silent_install_makes_files_shortcut_task_and_entry,
                case_the_installed_program_runs_from_its_folder],
    "upgrade": [case_installing_again_ends_the_running_copy_first,
                case_uninstalling_ends_the_running_copy_and_removes_everything],
    "folder": [case_a_chosen_folder_with_an_ampersand],
    "pages": [case_the_pages_and_start_on_finish],
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--release", required=True, help="what scripts/release.sh wrote")
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--tool", required=True, help="kv-wintool.exe")
    parser.add_argument("--boards", required=True, help="the shipped boards")
    parser.add_argument("--group", choices=sorted(GROUPS), required=True)
    parser.add_argument("--arch", choices=sorted(UNINSTALL_KEYS), default="x64",
                        help="the installer whose cases run (x86: as on 64-bit Windows)")
    parser.add_argument("--screenshots", help="save the welcome and finish pages here")
    parser.add_argument("cases", nargs="*", help="run only these cases")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.release, "SHA256SUMS")):
        print(f"no release in {args.release}: make it first with scripts/release.sh "
              f"{args.release} (scripts/test.sh does)", file=sys.stderr)
        return 1
    with Rig(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.tool))))) \
            as rig:
        return run_cases(GROUPS[args.group], "ReleaseTest", Context(args, rig),
                         only=args.cases)


if __name__ == "__main__":
    sys.exit(main())
