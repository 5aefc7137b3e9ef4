#!/usr/bin/python3
"""kvelta.exe end to end: started as a person would start it, on simulated boards, with its
registry values set beforehand, and driven from outside with window messages and real
mouse clicks.

    program_cases.py --program kvelta.exe --tool kv-wintool.exe --boards BOARDS
                     [--screenshots FOLDER] [--shard K/N] [CASE...]

kvelta.exe needs its pngio.dll and its resource\\ folder beside it. With --screenshots, a
picture of the running program in each layout is saved there for a person to look at.
Each case is reported in a GoogleTest-style XML file when GTEST_OUTPUT names one.
"""

import argparse
import filecmp
import os
import shlex
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import kvlayout

import rgbpng
from kvharness import (WINE, MK_LBUTTON, PBT_APMRESUMESUSPEND, PBT_APMSUSPEND, SC_CLOSE,
                       WM_CLOSE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_POWERBROADCAST, WM_SYSCOMMAND,
                       WM_USER,
                       Program, Rig, WinTool, board_value, copy_board, end_programs, expect,
                       run_cases, set_board_value, wait_until)
from kvrig.windowcommands import EXIT, MAIN_CLASS, MAIN_TITLE, SHOW, TAG, WAKE

SHADOW_CLASS = "TShadowForm"
WARN_CLASS, WARN_SHADOW_CLASS = "TWarnForm", "TWarnShadow"
EXE_NAME = "kvelta.exe"
POLL_SECONDS = 3
# Long enough for two polling ticks: when none came, polling is off.
QUIET_SECONDS = 2 * POLL_SECONDS + 1

# The places the program's layout table is generated from.
LAYOUT = kvlayout.load()
_MAIN = LAYOUT["main"]
# Per layout: board, background width, close button's left.
LAYOUTS = [(board, name, _MAIN["layouts"][name]["width"], _MAIN["layouts"][name]["close_left"])
           for board, name in (("20-phases.board", "large"), ("16-phases.board", "medium"),
                               ("8-phases.board", "small"))]
MEDIUM = _MAIN["layouts"]["medium"]
HEIGHT = _MAIN["height"]
CLOSE_TOP, CLOSE_SIZE = _MAIN["close"]["top"], _MAIN["close"]["size"]
# Mode controls, from the background's right edge: the radio buttons' and the captions'
# tops and lefts (a click goes to a point well inside the text).
_RADIO, _CAPTION = _MAIN["mode"]["radio"], _MAIN["mode"]["caption"]
RADIO_TOP, CAPTION_TOP = _RADIO["top"], _CAPTION["top"]
RADIO_WIDTH, RADIO_HEIGHT = _RADIO["size"]
PERFORMANCE_RADIO, POWER_SAVING_RADIO = (_RADIO["performance_from_right"],
                                         _RADIO["power_saving_from_right"])
PERFORMANCE_CAPTION, POWER_SAVING_CAPTION = (_CAPTION["performance_from_right"],
                                             _CAPTION["power_saving_from_right"])
DIALOG = LAYOUT["dialog"]


class Context:
    def __init__(self, args, rig):
        self.rig = rig
        self.tool = WinTool(rig, args.tool)
        self.program = os.path.abspath(args.program)
        self.boards = os.path.abspath(args.boards)
        self.screenshots = args.screenshots
        self.running = []

    # Starting and ending.

    def start(self, scratch, board="16-phases.board", args=(), registry=None, program=None,
              env=None):
        """A start on a copy of a shipped board, with only the given settings stored
        (None: the value is missing)."""
        self.rig.reg_delete_key()
        for name, value in (registry or {}).items():
            if value is not None:
                self.rig.reg_add(name, value)
        copy = copy_board(os.path.join(self.boards, board), scratch)
        started = Program.start(self.rig, program or self.program, args, board=copy, env=env,
                                log_dir=scratch)
        self.running.append(started)
        return started, copy

    def main_window(self, visible=True):
        return self.tool.wait(cls=MAIN_CLASS, title=MAIN_TITLE, visible=visible)

    def shadow(self):
        return self.tool.find(cls=SHADOW_CLASS, process=EXE_NAME)

    def end_all(self):
        """Ends every program the case started, kindly first, and waits until no main
        window is left, so that the next case is nobody's second instance."""
        end_programs(self.tool, self.running)
        self.running = []
        self.tool.wait_gone(cls=MAIN_CLASS, title=MAIN_TITLE)
        self.rig.reg_delete_key()

    # What the program did.

    @staticmethod
    def polls(program):
        """How many polls the program made: each ends with one "Total" trace line."""
        return sum(1 for line in program.trace_lines() if line.startswith("~~~K.Velta Total:"))

    def wait_mode(self, board, mode):
        """The firmware item and the setting both hold mode."""
        wait_until(lambda: board_value(board, "phase_mode") == str(mode) and
                   self.rig.reg_query("Mode") == ("REG_DWORD", mode),
                   f"phase mode {mode} in the board file and the registry")

    def click(self, window, x, y, button=1):
        self.rig.click(*window.at(x, y), button=button)

    def install_copy(self, scratch, folder="installed", without=()):
        """A copy of the program with its libraries and pictures in a folder of the case's
        own, less the named pictures; the copied kvelta.exe's path."""
        installed = os.path.join(scratch, folder)
        os.makedirs(installed)
        here = os.path.dirname(self.program)
        for name in os.listdir(here):
            if name.lower().endswith((".exe", ".dll")):
                shutil.copy(os.path.join(here, name), installed)
        shutil.copytree(os.path.join(here, "resource"), os.path.join(installed, "resource"))
        for name in without:
            os.remove(os.path.join(installed, "resource", name))
        return os.path.join(installed, EXE_NAME)

    def post_click(self, window, x, y):
        """A left click posted at a point of the window's client area: it reaches the window
        whether it is shown or not."""
        point = (y << 16) | x
        self.tool.post(window, WM_LBUTTONDOWN, MK_LBUTTON, point)
        self.tool.post(window, WM_LBUTTONUP, 0, point)

    def tray_click(self, button=1):
        icon = wait_until(self.tool.tray_icons, "the tray icon")[-1]
        self.rig.click(icon.left + icon.width // 2, icon.top + icon.height // 2, button=button)

    def tray_menu(self):
        """Opens the tray icon's menu with the right button: its window."""
        self.tray_click(button=3)
        return self.tool.wait(cls="#32768", visible=True)

    def menu_rows(self, scratch, menu):
        """The open menu's rows (relative to its top), as the capture shows them: the
        separator, and the centre of each item (two above it, two below)."""
        pixels = settled_capture(self, scratch, (menu.left, menu.top, menu.right, menu.bottom))
        width, height = menu.width, menu.height
        size = len(pixels) // (width * height)
        separator = None
        for y in range(2, height - 2):
            row = pixels[size * y * width:size * (y + 1) * width]
            grey = sum(1 for x in range(width) if 100 <= row[size * x] < 200)
            if grey > width * 3 // 4:
                separator = y
                break
        if separator is None:
            raise AssertionError(f"no separator in the menu {menu}")
        above, below = separator - 1, height - 1 - separator
        return separator, [1 + above // 4, 1 + 3 * above // 4, separator + below // 4,
                           separator + 3 * below // 4]

    def choose_in_menu(self, scratch, menu, item):
        """Clicks the item-th item (0 and 1 the modes, 2 "Run at system startup", 3
        "Exit") of the open menu and waits until the menu is gone."""
        _, centres = self.menu_rows(scratch, menu)
        self.rig.click(menu.left + menu.width // 2, menu.top + centres[item])
        wait_until(lambda: not any(w.visible for w in self.tool.list(cls="#32768")),
                   "the menu closed")

    def accessible(self, window, object_id=None):
        """The window's accessible objects as a screen reader in another process reads them:
        one dict per object (depth, role, state, children, name, value), parent first."""
        args = ["accessible"] + self.tool.selection(hwnd=window)
        if object_id is not None:
            args += ["--object", object_id]
        code, out, _ = self.tool.run(args)
        if code != 0:
            raise AssertionError(f"no accessible object for {window}: {out.strip()}")
        objects = []
        for line in out.splitlines():
            if line.startswith("depth="):
                fields = dict(part.split("=", 1) for part in shlex.split(line))
                objects.append({"depth": int(fields["depth"]), "role": int(fields["role"]),
                                "state": int(fields["state"], 16),
                                "children": int(fields["children"]), "name": fields["name"],
                                "value": fields["value"]})
        return objects


def stays(condition, what, seconds):
    """Gives something that must not happen the time to happen; fails when it did."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not condition():
            raise AssertionError(what)
        time.sleep(0.2)


def with_program(case):
    """Ends whatever the case started, pass or fail."""
    def run(c, scratch):
        try:
            case(c, scratch)
        finally:
            c.end_all()
    run.__name__ = case.__name__
    run.__doc__ = case.__doc__
    return run


# --- The cases --------------------------------------------------------------------------------


@with_program
def case_window_size_place_and_shadow_per_layout(c, scratch):
    """Each board gets its layout's window size, centred on the screen, with the shadow at
    its top-left corner."""
    width, height = c.tool.screen_size()
    for board, name, bg_width, _ in LAYOUTS:
        program, _ = c.start(scratch, board)
        window = c.main_window()
        expect(f"{name}: size", (window.width, window.height), (bg_width, HEIGHT))
        expect(f"{name}: place", (window.left, window.top),
               ((width - bg_width) // 2, (height - HEIGHT) // 2))
        shadow = wait_until(lambda: (lambda s: s if s and s.visible else None)(c.shadow()),
                            "the shadow shown")
        expect(f"{name}: shadow corner", (shadow.left, shadow.top), (window.left, window.top))
        if c.screenshots:
            os.makedirs(c.screenshots, exist_ok=True)
            # The first reading is shown before the window is; give the glow a poll to settle.
            polled = c.polls(program)
            wait_until(lambda: c.polls(program) > polled, "a poll after showing")
            c.rig.capture(os.path.join(c.screenshots, f"layout_{name}.png"))
        c.end_all()


@with_program
def case_the_shadow_follows_a_dragged_window(c, scratch):
    """Dragged by its background, the window moves and its shadow stays at its top-left
    corner."""
    c.start(scratch, "16-phases.board")
    window = c.main_window()
    wait_until(lambda: (lambda s: s and s.visible)(c.shadow()), "the shadow shown")
    # A point of the top bar with nothing on it.
    x, y = window.at(300, 20)
    c.rig.drag(x, y, x - 120, y - 90)
    moved = wait_until(lambda: (lambda w: w if (w.left, w.top) == (window.left - 120,
                                                                   window.top - 90) else None)(
        c.tool.find(hwnd=window.hwnd)), "the window moved by the drag")
    wait_until(lambda: (lambda s: (s.left, s.top) == (moved.left, moved.top))(c.shadow()),
               "the shadow at the window's new corner")


@with_program
def case_mode_captions_and_radio_buttons_write_the_mode(c, scratch):
    """A caption click writes the firmware item and the setting, a click on the selected
    caption writes nothing, a radio button click writes them again."""
    program, board = c.start(scratch, "16-phases.board")
    window = c.main_window()
    c.wait_mode(board, 1)  # the stored mode (missing: 1) is applied at start

    c.click(window, MEDIUM["width"] - POWER_SAVING_CAPTION + 20, CAPTION_TOP + 6)
    c.wait_mode(board, 0)

    # Marks that only a new write removes.
    set_board_value(board, "phase_mode", 7)
    c.rig.reg_add("Mode", 9)
    c.click(window, MEDIUM["width"] - POWER_SAVING_CAPTION + 20, CAPTION_TOP + 6)
    stays(lambda: board_value(board, "phase_mode") == "7" and
          c.rig.reg_query("Mode") == ("REG_DWORD", 9),
          "a click on the selected caption wrote the mode", 2)

    c.click(window, MEDIUM["width"] - POWER_SAVING_RADIO + RADIO_WIDTH // 2,
            RADIO_TOP + RADIO_HEIGHT // 2)
    c.wait_mode(board, 0)

    c.click(window, MEDIUM["width"] - PERFORMANCE_CAPTION + 20, CAPTION_TOP + 6)
    c.wait_mode(board, 1)
    c.click(window, MEDIUM["width"] - POWER_SAVING_RADIO + RADIO_WIDTH // 2,
            RADIO_TOP + RADIO_HEIGHT // 2)
    c.wait_mode(board, 0)


@with_program
def case_a_stored_mode_of_5_is_written_back_as_5(c, scratch):
    """Any mode other than 1 shows as the power saving mode and is applied unchanged."""
    _, board = c.start(scratch, "16-phases.board", registry={"Mode": 5})
    c.main_window()
    c.wait_mode(board, 5)


@with_program
def case_close_button_hides_and_the_tray_icon_shows_again(c, scratch):
    """The close button hides the window and its shadow and stops polling; a click on the
    tray icon shows them again and polling goes on."""
    program, _ = c.start(scratch, "16-phases.board")
    window = c.main_window()
    wait_until(lambda: c.polls(program) >= 2, "polling while shown")

    c.click(window, MEDIUM["close_left"] + CLOSE_SIZE // 2, CLOSE_TOP + CLOSE_SIZE // 2)
    c.main_window(visible=False)
    wait_until(lambda: not c.shadow().visible, "the shadow hidden")
    polled = c.polls(program)
    stays(lambda: c.polls(program) == polled, "polling went on while hidden", QUIET_SECONDS)

    icons = wait_until(c.tool.tray_icons, "the tray icon")
    icon = icons[-1]  # the newest is on the right
    c.rig.click(icon.left + icon.width // 2, icon.top + icon.height // 2)
    c.main_window(visible=True)
    wait_until(lambda: c.shadow().visible, "the shadow shown again")
    wait_until(lambda: c.polls(program) > polled, "polling again")


@with_program
def case_a_second_start_shows_the_first_and_ends(c, scratch):
    """A second start wakes the hidden first instance's window and ends with 0."""
    first, board = c.start(scratch, "16-phases.board", args=["-b"])
    c.main_window(visible=False)
    second = Program.start(c.rig, c.program, board=board, log_dir=scratch)
    c.running.append(second)
    expect("second start's exit code", second.wait(), 0)
    window = c.main_window(visible=True)
    wait_until(lambda: c.tool.find(hwnd=window.hwnd).foreground, "the first in front")
    expect("the first still runs", first.running(), True)
    expect("main windows", len(c.tool.list(cls=MAIN_CLASS, title=MAIN_TITLE)), 1)


@with_program
def case_only_a_tagged_exit_command_ends_the_program(c, scratch):
    """WM_USER+0 ends the program when the low byte of wParam is 0x55 (0x55, 0x155); 0x54
    does nothing."""
    for wparam in (0x55, 0x155):
        program, _ = c.start(scratch, "16-phases.board")
        window = c.main_window()
        c.tool.send(window, WM_USER + 0, 0x54)
        c.tool.send(window, WM_USER + 0, 0x5500)
        expect("running after an untagged exit", program.running(), True)
        c.tool.post(window, WM_USER + 0, wparam)
        expect(f"exit code after 0x{wparam:x}", program.wait(), 0)
        c.tool.wait_gone(cls=MAIN_CLASS, title=MAIN_TITLE)


@with_program
def case_resume_applies_the_stored_mode_and_polls_at_once(c, scratch):
    """A resume notice writes the stored mode again and polls at once, even with the window
    hidden; a suspend notice does nothing."""
    program, board = c.start(scratch, "16-phases.board", args=["-b"], registry={"Mode": 0})
    window = c.main_window(visible=False)
    c.wait_mode(board, 0)
    wait_until(lambda: c.polls(program) == 1, "the first poll")

    set_board_value(board, "phase_mode", 7)
    expect("suspend's answer", c.tool.send(window, WM_POWERBROADCAST, PBT_APMSUSPEND), 0)
    stays(lambda: board_value(board, "phase_mode") == "7" and c.polls(program) == 1,
          "a suspend notice wrote the mode or polled", 2)

    expect("resume's answer", c.tool.send(window, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND), 0)
    wait_until(lambda: board_value(board, "phase_mode") == "0", "the mode applied again")
    # Hidden, the program has no polling timer running: this poll came from the resume.
    wait_until(lambda: c.polls(program) == 2, "a poll on resume")


@with_program
def case_background_start_with_the_option_off_ends_at_once(c, scratch):
    """-b (or -B) with RunAtSystemStartup 1 ends with 0 before touching anything; a normal
    start right after it is no second instance. "/b", "-bb" and "b" are no switch."""
    shipped = os.path.join(c.boards, "16-phases.board")
    for switch in ("-b", "-B"):
        program, board = c.start(scratch, "16-phases.board", args=[switch],
                                 registry={"RunAtSystemStartup": 1})
        expect(f"{switch}: exit code", program.wait(), 0)
        expect(f"{switch}: trace lines", program.trace_lines(), [])
        expect(f"{switch}: board untouched", filecmp.cmp(board, shipped, shallow=False), True)
        expect(f"{switch}: windows", c.tool.list(process=EXE_NAME), [])

        c.start(scratch, "16-phases.board", registry={"RunAtSystemStartup": 1})
        c.main_window(visible=True)
        c.end_all()
    for not_a_switch in ("/b", "-bb", "b"):
        c.start(scratch, "16-phases.board", args=[not_a_switch],
                registry={"RunAtSystemStartup": 1})
        c.main_window(visible=True)
        c.end_all()


@with_program
def case_background_start_with_the_option_on_runs_hidden(c, scratch):
    """-b with RunAtSystemStartup missing, 0 or 2 runs with the window hidden and no polling
    until the window is first shown."""
    for stored in (None, 0, 2):
        program, _ = c.start(scratch, "16-phases.board", args=["-b"],
                             registry={"RunAtSystemStartup": stored})
        window = c.main_window(visible=False)
        wait_until(lambda: c.polls(program) == 1, "the first poll")
        if stored is None:
            stays(lambda: c.polls(program) == 1, "polling while hidden", QUIET_SECONDS)
            c.tool.send(window, SHOW, TAG)
            c.main_window(visible=True)
            wait_until(lambda: c.polls(program) > 1, "polling once shown")
        c.end_all()


@with_program
def case_feature_disabled_shows_the_warning_and_ends(c, scratch):
    """With the feature disabled a normal start shows the warning dialog, never the main
    window, and either button ends the program; with -b nothing is shown."""
    (ok_x, ok_y), (ok_width, ok_height) = DIALOG["ok"]["at"], DIALOG["ok"]["size"]
    close_x, close_y = DIALOG["close_at"]
    for name, x, y in (("Ok", ok_x + ok_width // 2, ok_y + ok_height // 2),
                       ("close", close_x + CLOSE_SIZE // 2, close_y + CLOSE_SIZE // 2)):
        program, _ = c.start(scratch, "feature-disabled.board")
        dialog = c.tool.wait(cls=WARN_CLASS, visible=True)
        expect(f"{name}: dialog size", (dialog.width, dialog.height), tuple(DIALOG["size"]))
        warn_shadow = c.tool.find(cls=WARN_SHADOW_CLASS, process=EXE_NAME)
        expect(f"{name}: dialog shadow", (warn_shadow.visible, warn_shadow.left, warn_shadow.top),
               (True, dialog.left, dialog.top))
        main = c.tool.find(cls=MAIN_CLASS, title=MAIN_TITLE)
        expect(f"{name}: main window shown", main is not None and main.visible, False)
        if c.screenshots and name == "Ok":
            c.rig.capture(os.path.join(c.screenshots, "warning.png"))
        c.click(dialog, x, y)
        expect(f"{name}: exit code", program.wait(), 0)

    program, _ = c.start(scratch, "feature-disabled.board", args=["-b"])
    expect("-b: exit code", program.wait(), 0)
    expect("-b: windows", c.tool.list(process=EXE_NAME), [])


def error_boxes(program):
    return [line for line in program.errors() if line.startswith("[K.Velta] ")]


@with_program
def case_a_missing_picture_is_named_in_the_error_box(c, scratch):
    """A picture missing from resource\\ ends the program with the file's name in the
    standard error box (routed to standard error here)."""
    program, _ = c.start(scratch, "16-phases.board",
                         program=c.install_copy(scratch, without=["tbg_01_shadow.png"]),
                         env={"KVELTA_MESSAGE_BOXES": "stderr"})
    expect("exit code", program.wait(), 0)
    if not any("tbg_01_shadow.png" in line for line in error_boxes(program)):
        raise AssertionError(f"no error box names the file: {program.errors()}")


@with_program
def case_the_warning_dialog_is_made_only_when_it_is_shown(c, scratch):
    """The warning dialog and its shadow are made only on the warning path: a normal start
    runs without their pictures, and a warning that lacks one names it in the error box and
    ends the program all the same."""
    for picture in ("pop_01_shadow.png", "warning_pic01.png"):
        exe = c.install_copy(scratch, folder="without-" + picture, without=[picture])
        program, _ = c.start(scratch, "16-phases.board", program=exe,
                             env={"KVELTA_MESSAGE_BOXES": "stderr"})
        c.main_window()
        expect(f"without {picture}: the dialog's windows at a normal start",
               [w.cls for w in c.tool.list(process=EXE_NAME)
                if w.cls in (WARN_CLASS, WARN_SHADOW_CLASS)], [])
        expect(f"without {picture}: error boxes at a normal start", error_boxes(program), [])
        c.end_all()

        program, _ = c.start(scratch, "feature-disabled.board", program=exe,
                             env={"KVELTA_MESSAGE_BOXES": "stderr"})
        expect(f"without {picture}: exit code on the warning path", program.wait(), 0)
        if not any(picture in line for line in error_boxes(program)):
            raise AssertionError(f"no error box names {picture}: {program.errors()}")


@with_program
def case_tray_menu_and_the_application_close_request(c, scratch):
    """A close request for the application window hides the main window and the program
    goes on; the tray icon's menu turns "Run at system startup" off (stored as 1) and
    "Exit" ends the program."""
    program, _ = c.start(scratch, "16-phases.board")
    c.main_window()
    application = c.tool.wait(cls="TApplication", process=EXE_NAME)
    c.tool.post(application, WM_SYSCOMMAND, SC_CLOSE)
    c.main_window(visible=False)
    wait_until(lambda: not c.shadow().visible, "the shadow hidden")
    expect("running after the close request", program.running(), True)

    def choose(item):
        """Opens the tray icon's menu with the right button and clicks an item (0 and 1 the
        modes, 2 "Run at system startup", 3 "Exit")."""
        c.choose_in_menu(scratch, c.tray_menu(), item)

    expect("the option at start", c.rig.reg_query("RunAtSystemStartup"), None)
    choose(2)
    wait_until(lambda: c.rig.reg_query("RunAtSystemStartup") == ("REG_DWORD", 1),
               "the option turned off")
    choose(3)
    expect("exit code after Exit", program.wait(), 0)


# The medium layout's first frame with its shadow (696 x 363 from the window's corner), as
# the program has always painted it: the 16-phase board's first reading, no settings stored.
FIRST_FRAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "first_frame_medium.png")
SHADOW_SIZE = (696, 363)


@with_program
def case_the_first_frame_is_the_reference_picture(c, scratch):
    """The first frame of the medium layout and its shadow, before the second poll moves a
    bar, match the reference picture pixel for pixel. KVELTA_FIRST_FRAME_OUT names a file
    that gets what was seen (how the reference was made)."""
    c.rig.move(0, 0)  # no hover on any control
    program, _ = c.start(scratch, "16-phases.board")
    window = c.main_window()
    width, height = SHADOW_SIZE
    seen = settled_capture(c, scratch, (window.left, window.top, window.left + width,
                                        window.top + height))
    expect("polls before the picture settled", c.polls(program), 1)
    if len(seen) == 6 * width * height:  # 16 bits a channel: an 8-bit value v as v * 257
        seen = seen[::2]
    if os.environ.get("KVELTA_FIRST_FRAME_OUT"):
        rgbpng.write(os.environ["KVELTA_FIRST_FRAME_OUT"], width, height, seen)
    wanted = rgbpng.read(FIRST_FRAME)
    expect("reference size", wanted[:2], (width, height))
    differing = [i // 3 for i in range(0, len(seen), 3) if seen[i:i + 3] != wanted[2][i:i + 3]]
    where = [(i % width, i // width) for i in differing[:5]]
    expect(f"pixels that differ (the first at {where})", len(differing), 0)


# --- On a real desktop: rights, strangers and races ----------------------------------------

WM_COMMAND = 0x0111
IDOK = 1
# The dialog's message label (left 155, top 52, 230 wide), down to the Ok button's top.
MESSAGE_AREA = (155, 52, 385, 140)


def settled_capture(c, scratch, box):
    """The pixels of a box of the screen (left, top, right, bottom) once two captures in a
    row agree, so that painting is done."""
    width, height = c.tool.screen_size()
    left, top, right, bottom = box
    raw = os.path.join(scratch, "screen.rgb")
    previous = None
    deadline = time.monotonic() + 20
    while True:
        c.rig.capture("rgb:" + raw)
        with open(raw, "rb") as f:
            screen = f.read()
        size = len(screen) // (width * height)  # bytes per pixel: 3, or 6 at 16 bits
        pixels = b"".join(screen[size * (y * width + left):size * (y * width + right)]
                          for y in range(top, bottom))
        if pixels == previous or time.monotonic() > deadline:
            return pixels
        previous = pixels
        time.sleep(0.3)


@with_program
def case_a_device_that_refuses_the_program_names_the_missing_rights(c, scratch):
    """A device that refuses the program (access denied) shows the warning dialog with the
    missing rights as its text, not the disabled feature; a board without the service
    library, or without the device and the feature's items, shows a third text, the
    firmware not found; with -b nothing is shown."""
    missing = {"no-library.board": "library = absent\n",
               "no-device.board": "device = absent\nrbec = 45 47 44 46 48 43 45 46\n"}
    made = os.path.join(scratch, "made")
    os.makedirs(made)
    for name, text in missing.items():
        with open(os.path.join(made, name), "w") as f:
            f.write(text)
    texts = {}
    for board in ("feature-disabled.board", "access-denied.board",
                  os.path.join(made, "no-library.board"), os.path.join(made, "no-device.board")):
        program, _ = c.start(scratch, board)
        dialog = c.tool.wait(cls=WARN_CLASS, visible=True)
        main = c.tool.find(cls=MAIN_CLASS, title=MAIN_TITLE)
        expect(f"{board}: main window shown", main is not None and main.visible, False)
        left, top, right, bottom = MESSAGE_AREA
        texts[board] = settled_capture(c, scratch, (dialog.left + left, dialog.top + top,
                                                    dialog.left + right, dialog.top + bottom))
        if c.screenshots and board == "access-denied.board":
            os.makedirs(c.screenshots, exist_ok=True)
            c.rig.capture(os.path.join(c.screenshots, "warning_access_denied.png"))
        if c.screenshots and board.endswith("no-library.board"):
            os.makedirs(c.screenshots, exist_ok=True)
            c.rig.capture(os.path.join(c.screenshots, "warning_firmware_missing.png"))
        c.click(dialog, 150 + 48, 140 + 14)
        expect(f"{board}: exit code", program.wait(), 0)
    if texts["feature-disabled.board"] == texts["access-denied.board"]:
        raise AssertionError("the access-denied warning shows the disabled-feature text")
    no_library, no_device = (texts[os.path.join(made, n)] for n in missing)
    for name, text in (("no library", no_library), ("no device", no_device)):
        if text in (texts["feature-disabled.board"], texts["access-denied.board"]):
            raise AssertionError(f"{name}: the warning shows another cause's text")
    expect("no library and no device: the same warning", no_library == no_device, True)

    program, _ = c.start(scratch, "access-denied.board", args=["-b"])
    expect("-b: exit code", program.wait(), 0)
    expect("-b: windows", c.tool.list(process=EXE_NAME), [])


@with_program
def case_a_group_without_a_reading_is_drawn_as_one_that_is_off(c, scratch):
    """Groups 2 and 5 whose temperature requests have all failed look, pixel for pixel, as
    groups 2 and 5 switched off: the dim bar at the average line, with the other bars where
    they were (the average of the readings is 46 on both boards)."""
    common = ("feature_enable = 1\ngroup_count = 8\nphase_mode = 1\n"
              "rbec = 45 47 44 46 48 43 45 46\n")
    boards = {"no-reading.board": common + "group_map = 0x11111111\nrbec_fail = 2 5\n",
              "groups-off.board": common + "group_map = 0x11011011\n"}
    made = os.path.join(scratch, "made")
    os.makedirs(made)
    pictures = {}
    for name, text in boards.items():
        with open(os.path.join(made, name), "w") as f:
            f.write(text)
        program, _ = c.start(scratch, os.path.join(made, name))
        window = c.main_window()
        polled = c.polls(program)
        wait_until(lambda: c.polls(program) > polled, "a poll after showing")
        pictures[name] = settled_capture(c, scratch, (window.left, window.top, window.right,
                                                      window.bottom))
        if c.screenshots and name == "no-reading.board":
            os.makedirs(c.screenshots, exist_ok=True)
            c.rig.capture(os.path.join(c.screenshots, "layout_no_reading.png"))
        c.end_all()
    if pictures["no-reading.board"] != pictures["groups-off.board"]:
        raise AssertionError("groups without a reading are not drawn as groups that are off")


@with_program
def case_the_warning_dialog_answers_enter_and_escape(c, scratch):
    """Enter acts as the Ok button and Escape as the close button: either ends the program."""
    for key in ("Return", "Escape"):
        program, _ = c.start(scratch, "feature-disabled.board")
        dialog = c.tool.wait(cls=WARN_CLASS, visible=True)
        # A click on the dialog's own surface gives it the keyboard, as a person would.
        c.click(dialog, 300, 30)
        wait_until(lambda: c.tool.find(hwnd=dialog.hwnd).foreground, "the dialog in front")
        # The click starts the drag loop of the dialog's surface; a key that comes before
        # the loop has ended is the loop's.
        time.sleep(0.5)
        c.rig.key(key)
        expect(f"{key}: exit code", program.wait(), 0)


@with_program
def case_a_second_start_brings_the_warning_to_the_front(c, scratch):
    """While the warning shows, a second start brings the dialog in front of another
    program's window and ends."""
    _, board = c.start(scratch, "feature-disabled.board")
    dialog = c.tool.wait(cls=WARN_CLASS, visible=True)
    other = subprocess.Popen([WINE, "notepad"], env=c.rig.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    try:
        notepad = c.tool.wait(cls="Notepad", visible=True)
        wait_until(lambda: c.tool.find(hwnd=notepad.hwnd).foreground, "the other program in front")
        second = Program.start(c.rig, c.program, board=board, log_dir=scratch)
        c.running.append(second)
        expect("second start's exit code", second.wait(), 0)
        wait_until(lambda: c.tool.find(hwnd=dialog.hwnd).foreground, "the dialog in front")
    finally:
        os.killpg(other.pid, 9)
        other.wait()


@with_program
def case_strangers_close_requests_and_made_up_creations_break_nothing(c, scratch):
    """WM_CLOSE posted to the hidden helper windows and WM_NCCREATE with made-up creation
    parameters sent to every window change nothing: the tray icon and the timers still work.
    taskkill without /F (WM_CLOSE to every top-level window) ends the program with 0 and
    leaves no icon behind."""
    program, _ = c.start(scratch, "16-phases.board", args=["-b"])
    window = c.main_window(visible=False)
    wait_until(lambda: c.polls(program) == 1, "the first poll")
    icons = len(wait_until(c.tool.tray_icons, "the tray icon"))
    helpers = c.tool.list(cls="TUtilityWindow", process=EXE_NAME)
    if not helpers:
        raise AssertionError("no helper window found")
    for helper in helpers:
        c.tool.post(helper, WM_CLOSE)
    # Every kind of window the program makes (Wine's own windows in it are not ours).
    for cls in ("TMainForm", "TApplication", "TShadowForm", "TWarnForm", "TWarnShadow",
                "TUtilityWindow"):
        for made_up in (0x10, 0x7FFF12345678):
            c.tool.nccreate(made_up, cls=cls, process=EXE_NAME)
    expect("running", program.running(), True)
    expect("helper windows", len(c.tool.list(cls="TUtilityWindow", process=EXE_NAME)),
           len(helpers))
    expect("main window title", c.tool.find(hwnd=window.hwnd).title, MAIN_TITLE)

    c.tray_click()
    c.main_window(visible=True)
    wait_until(lambda: c.polls(program) >= 3, "polling while shown")

    c.rig.wine(["taskkill", "/PID", str(window.pid)])
    expect("exit code after taskkill", program.wait(), 0)
    wait_until(lambda: len(c.tool.tray_icons()) == icons - 1, "the tray icon removed")


@with_program
def case_an_exit_asked_for_while_the_tray_menu_is_open_ends_the_program(c, scratch):
    """The tagged exit command sent while the tray icon's menu runs its own loop closes the
    menu and ends the program, with nothing pressed and nothing clicked: a menu left open
    would keep it waiting for good."""
    program, _ = c.start(scratch, "16-phases.board")
    window = c.main_window()
    c.tray_click(button=3)
    c.tool.wait(cls="#32768", visible=True)
    c.tool.post(window, EXIT, TAG)
    c.tool.wait_gone(cls=MAIN_CLASS, title=MAIN_TITLE)
    expect("exit code", program.wait(), 0)


# --- Keyboard and screen readers -------------------------------------------------------------

ROLE_CLIENT, ROLE_CHART, ROLE_GRAPHIC, ROLE_PUSHBUTTON, ROLE_RADIOBUTTON = 10, 17, 40, 43, 45
STATE_FOCUSED, STATE_CHECKED, STATE_FOCUSABLE = 0x4, 0x10, 0x100000
EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE = 0x8005, 0x800A, 0x800E
CHART_OBJECT = 1
MINUS = "\u2212"


def checked_modes(c, scratch, menu):
    """Which of the menu's first two items (the modes) show their mark: the mark's dark
    pixels in the column left of the captions, by the item they lie in."""
    separator, _ = c.menu_rows(scratch, menu)
    box = (menu.left + 2, menu.top + 2, menu.left + 15, menu.top + separator)
    pixels = settled_capture(c, scratch, box)
    width, height = box[2] - box[0], box[3] - box[1]
    size = len(pixels) // (width * height)
    items = set()
    for y in range(height):
        for x in range(width):
            i = size * (y * width + x)
            if max(pixels[i], pixels[i + size // 3], pixels[i + 2 * size // 3]) < 100:
                items.add(0 if y + 2 < separator // 2 else 1)
    return items


@with_program
def case_the_tray_menu_carries_the_modes(c, scratch):
    """The tray icon's menu starts with the two modes, the current one checked; choosing
    one with the window hidden switches the mode as its radio button would."""
    program, board = c.start(scratch, "16-phases.board")
    window = c.main_window()
    c.click(window, 628 + 12, 15 + 12)
    c.main_window(visible=False)
    c.wait_mode(board, 1)

    menu = c.tray_menu()
    expect("the checked mode", checked_modes(c, scratch, menu), {0})
    c.choose_in_menu(scratch, menu, 1)
    c.wait_mode(board, 0)
    expect("the window still hidden", c.tool.find(hwnd=window).visible, False)
    objects = c.accessible(window)
    expect("the power saving button checked",
           [o["state"] & STATE_CHECKED for o in objects[2:4]], [0, STATE_CHECKED])

    menu = c.tray_menu()
    expect("the checked mode", checked_modes(c, scratch, menu), {1})
    # Chosen again, it is written again, as a click on its radio button is.
    set_board_value(board, "phase_mode", 7)
    c.choose_in_menu(scratch, menu, 1)
    c.wait_mode(board, 0)
    c.choose_in_menu(scratch, c.tray_menu(), 0)
    c.wait_mode(board, 1)
    expect("running", program.running(), True)


def take_keyboard(c, window):
    """Gives the main window the keyboard as a person would, with a click on its top bar.
    Waits until the program has the window in front with the focus and the display sends
    it the keys (which the rig sees to, as a window manager would), and for the drag loop
    the click starts to end."""
    c.click(window, 300, 20)
    wait_until(lambda: bool(c.accessible(window)[0]["state"] & STATE_FOCUSED) and
               getattr(c.tool.foreground(), "hwnd", None) == window.hwnd,
               "the window in front with the keyboard")
    c.rig.focus_under_pointer()
    time.sleep(0.5)


def shoot(c, name):
    """With --screenshots, the screen as it is now, saved there under the name."""
    if c.screenshots:
        os.makedirs(c.screenshots, exist_ok=True)
        c.rig.capture(os.path.join(c.screenshots, name))


def clearly_different(a, b):
    """How many bytes of two captures of one box differ by more than a faint change."""
    return sum(1 for x, y in zip(a, b) if abs(x - y) > 48)


def focus_states(c, window):
    """The focused flag of the close button and the two mode buttons, as a screen reader
    reads them."""
    return [bool(o["state"] & STATE_FOCUSED) for o in c.accessible(window)[1:4]]


@with_program
def case_the_keyboard_walks_the_main_window_and_hides_it(c, scratch):
    """Real keys: Tab and Shift+Tab walk the close button and the mode pair (one stop,
    entered at its checked button), the focused button shows it, the arrows and Space
    switch the mode as clicks do, Escape and Alt+F4 hide the window; a screen reader hears
    the focus, the check and the phases' values change."""
    program, board = c.start(scratch, "16-phases.board")
    window = c.main_window()
    c.wait_mode(board, 1)
    events_path = os.path.join(scratch, "events.txt")
    with open(events_path, "wb") as out:
        listener = subprocess.Popen(
            [WINE, c.tool.exe, "events", "--process", EXE_NAME, "--timeout", "90000"],
            env=c.rig.env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL)
    try:
        wait_until(lambda: b"listening" in open(events_path, "rb").read(), "the listener")
        close_box = (window.left + 628, window.top + 15, window.left + 652, window.top + 39)
        mode_left = window.left + MEDIUM["width"] - PERFORMANCE_RADIO
        mode_box = (mode_left, window.top + RADIO_TOP, mode_left + RADIO_WIDTH,
                    window.top + RADIO_TOP + RADIO_HEIGHT)
        take_keyboard(c, window)
        unfocused = settled_capture(c, scratch, close_box)
        unfocused_mode = settled_capture(c, scratch, mode_box)
        shoot(c, "keyboard_unfocused_screen.png")

        c.rig.key("Tab")
        wait_until(lambda: focus_states(c, window) == [True, False, False], "the close button")
        expect("the close button's focused look",
               settled_capture(c, scratch, close_box) != unfocused, True)
        shoot(c, "keyboard_focus_close_screen.png")
        c.rig.key("Tab")
        wait_until(lambda: focus_states(c, window) == [False, True, False],
                   "the checked mode button")
        expect("the close button's own look again", settled_capture(c, scratch, close_box),
               unfocused)
        focused_mode = settled_capture(c, scratch, mode_box)
        expect("the checked mode button's focused look, far from its own",
               clearly_different(focused_mode, unfocused_mode) > len(focused_mode) // 6, True)

        c.rig.key("Right")
        c.wait_mode(board, 0)
        expect("the focus moved with the check", focus_states(c, window), [False, False, True])
        c.rig.key("Left")
        c.wait_mode(board, 1)
        # Space clicks the focused mode button: the mode is written again.
        set_board_value(board, "phase_mode", 7)
        c.rig.key("space")
        c.wait_mode(board, 1)

        c.rig.key("Tab")
        wait_until(lambda: focus_states(c, window) == [True, False, False], "back at close")
        c.rig.chord("Shift_L", "Tab")
        wait_until(lambda: focus_states(c, window) == [False, True, False], "Shift+Tab")
        settled_capture(c, scratch, mode_box)
        shoot(c, "keyboard_focus_screen.png")

        c.rig.key("Escape")
        wait_until(lambda: not c.tool.find(hwnd=window).visible, "hidden by Escape")
        expect("running after Escape", program.running(), True)
        c.tray_click()
        window = c.main_window()
        take_keyboard(c, window)
        c.rig.chord("Alt_L", "F4")
        wait_until(lambda: not c.tool.find(hwnd=window).visible, "hidden by Alt+F4")
        wait_until(lambda: not c.shadow().visible, "the shadow hidden with it")
        expect("running after Alt+F4", program.running(), True)
        expect("the mode as the keys left it", c.rig.reg_query("Mode"), ("REG_DWORD", 1))
    finally:
        # Every event is written as it comes: what the listener heard so far is all there.
        listener.kill()
        listener.wait(timeout=60)
    events = []
    for line in open(events_path, encoding="utf-8", errors="replace"):
        if line.startswith("event="):
            fields = dict(part.split("=", 1) for part in line.split())
            events.append((int(fields["event"], 16), int(fields["hwnd"], 16),
                           int(fields["object"]), int(fields["child"])))
    kinds = {e[0] for e in events}
    expect("focus events", EVENT_OBJECT_FOCUS in kinds, True)
    expect("check changes", EVENT_OBJECT_STATECHANGE in kinds, True)
    values = [e for e in events if e[0] == EVENT_OBJECT_VALUECHANGE]
    expect("value changes of phases, from the chart of the main window",
           bool(values) and all(e[1] == window.hwnd and e[2] == CHART_OBJECT and
                                1 <= e[3] <= 16 for e in values), True)


@with_program
def case_a_screen_reader_reads_the_main_window_from_another_process(c, scratch):
    """AccessibleObjectFromWindow from another process: the main window, its buttons with
    their roles, names and states, and the chart with one part per bar valued by its
    deviation, also under the chart's own object id; a bar's hint where the pointer rests."""
    source = os.path.join(scratch, "board")
    os.makedirs(source)
    board_file = copy_board(os.path.join(c.boards, "16-phases.board"), source)
    # Group 0 four degrees above the others; readings that stay as they are.
    set_board_value(board_file, "rbec", "49 45 45 45 45 45 45 45")
    set_board_value(board_file, "drift", 0)
    program, board = c.start(scratch, board_file)
    window = c.main_window()
    wait_until(lambda: c.polls(program) >= 2, "a poll after the first")
    objects = c.accessible(window)
    summary = [(o["depth"], o["role"], o["name"]) for o in objects[:5]]
    expect("the window and its parts in reading order", summary,
           [(0, ROLE_CLIENT, MAIN_TITLE), (1, ROLE_PUSHBUTTON, "Close"),
            (1, ROLE_RADIOBUTTON, "Surgent Phase Performance Mode"),
            (1, ROLE_RADIOBUTTON, "Power Saving Mode"), (1, ROLE_CHART, "Phase temperatures")])
    expect("the parts' states", [o["state"] for o in objects[1:4]],
           [STATE_FOCUSABLE, STATE_FOCUSABLE | STATE_CHECKED, STATE_FOCUSABLE])
    phases = [(o["role"], o["name"], o["value"]) for o in objects[5:]]
    # Group 0's phases lie on the bars 01 and 03; the average is 45.
    expected = [(ROLE_GRAPHIC, f"Phase {n:02d}", "+4" if n in (1, 3) else "0")
                for n in range(1, 17)]
    expect("one part per bar, valued by its deviation", phases, expected)
    chart = c.accessible(window, CHART_OBJECT)
    expect("the chart under its own id", [(o["name"], o["value"]) for o in chart[1:]],
           [(name, value) for _, name, value in expected])
    # The pointer resting on bar 01 pops up its hint (its words are the program's own
    # business: another process cannot read a tooltip's text) at the pointer.
    bar = LAYOUT["bar"]
    x, y = window.left + bar["first_left"] + 5, window.top + bar["top"] + bar["height"] // 2
    c.rig.move(x, y)
    tip = c.tool.wait(cls="tooltips_class32", process=EXE_NAME, visible=True)
    expect("the hint at the pointer", (abs(tip.left - x) < 40, 0 <= tip.top - y < 40),
           (True, True))

    # The power saving mode sheds groups 4-7: their bars are off.
    c.click(window, 680 - POWER_SAVING_CAPTION + 20, 47 + 6)
    c.wait_mode(board, 0)
    wait_until(lambda: sum(o["value"] == "off" for o in c.accessible(window)[5:]) == 8,
               "the shed groups' bars off", limit=15)
    objects = c.accessible(window)
    expect("the check moved", [o["state"] & STATE_CHECKED for o in objects[2:4]],
           [0, STATE_CHECKED])


@with_program
def case_a_folder_named_in_another_script(c, scratch):
    """Copied to a folder whose name lies outside the ANSI code page, the program finds its
    PNG library and its pictures and runs."""
    program, _ = c.start(scratch, "16-phases.board",
                         program=c.install_copy(scratch, folder="Владимир K.Velta"),
                         env={"KVELTA_MESSAGE_BOXES": "stderr"})
    c.main_window(visible=True)
    wait_until(lambda: c.polls(program) >= 1, "a poll")
    expect("error boxes", [l for l in program.errors() if l.startswith("[K.Velta] ")], [])


@with_program
def case_commands_during_a_failed_view_assembly_do_nothing(c, scratch):
    """With a main-view picture missing, the error box shows; a resume notice, the wake-up
    of a second start, a show command and a tray click that come while it is up do nothing,
    and closing the box ends the program with 0."""
    program, _ = c.start(scratch, "16-phases.board",
                         program=c.install_copy(scratch, without=["temp_pic.png"]))
    box = c.tool.wait(cls="#32770", visible=True, process=EXE_NAME)
    window = c.tool.wait(cls=MAIN_CLASS, title=MAIN_TITLE)
    expect("resume's answer", c.tool.send(window, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND), 0)
    c.tool.send(window, WAKE, TAG)
    c.tool.send(window, SHOW, TAG)
    c.tray_click()
    stays(lambda: program.running() and not c.tool.find(hwnd=window.hwnd).visible,
          "the program failed or showed the half-built window", 2)
    c.tool.post(box, WM_COMMAND, IDOK)
    expect("exit code", program.wait(), 0)


@with_program
def case_a_view_assembly_failed_at_its_last_step_connected_nothing(c, scratch):
    """With the bar picture missing, the last picture the view assembly loads, the error box
    shows while the mode controls made before it are connected to nothing: clicks on them
    write no mode, where the same clicks on a complete hidden view do."""
    mode_controls = [(680 - POWER_SAVING_CAPTION + 20, 47 + 6),
                     (680 - POWER_SAVING_RADIO + 12, 46 + 9),
                     (680 - PERFORMANCE_CAPTION + 20, 47 + 6),
                     (680 - PERFORMANCE_RADIO + 12, 46 + 9)]
    _, board = c.start(scratch, "16-phases.board", args=["-b"])
    window = c.main_window(visible=False)
    c.wait_mode(board, 1)
    c.post_click(window, *mode_controls[0])
    c.wait_mode(board, 0)
    c.end_all()

    program, board = c.start(scratch, "16-phases.board",
                             program=c.install_copy(scratch, without=["color_bar02.png"]))
    box = c.tool.wait(cls="#32770", visible=True, process=EXE_NAME)
    window = c.tool.wait(cls=MAIN_CLASS, title=MAIN_TITLE)
    for x, y in mode_controls:
        c.post_click(window, x, y)
    stays(lambda: program.running() and board_value(board, "phase_mode") == "1" and
          c.rig.reg_query("Mode") is None, "a click on a mode control wrote a mode", 2)
    c.tool.post(box, WM_COMMAND, IDOK)
    expect("exit code", program.wait(), 0)


CASES = [case_window_size_place_and_shadow_per_layout,
         case_the_first_frame_is_the_reference_picture,
         case_the_shadow_follows_a_dragged_window,
         case_mode_captions_and_radio_buttons_write_the_mode,
         case_a_stored_mode_of_5_is_written_back_as_5,
         case_close_button_hides_and_the_tray_icon_shows_again,
         case_a_second_start_shows_the_first_and_ends,
         case_only_a_tagged_exit_command_ends_the_program,
         case_resume_applies_the_stored_mode_and_polls_at_once,
         case_background_start_with_the_option_off_ends_at_once,
         case_background_start_with_the_option_on_runs_hidden,
         case_feature_disabled_shows_the_warning_and_ends,
         case_a_missing_picture_is_named_in_the_error_box,
         case_tray_menu_and_the_application_close_request,
         case_a_device_that_refuses_the_program_names_the_missing_rights,
         case_the_warning_dialog_answers_enter_and_escape,
         case_a_group_without_a_reading_is_drawn_as_one_that_is_off,
         case_a_second_start_brings_the_warning_to_the_front,
         case_strangers_close_requests_and_made_up_creations_break_nothing,
         case_an_exit_asked_for_while_the_tray_menu_is_open_ends_the_program,
         case_a_folder_named_in_another_script,
         case_commands_during_a_failed_view_assembly_do_nothing,
         case_a_view_assembly_failed_at_its_last_step_connected_nothing,
         case_the_warning_dialog_is_made_only_when_it_is_shown,
         case_the_tray_menu_carries_the_modes,
         case_the_keyboard_walks_the_main_window_and_hides_it,
         case_a_screen_reader_reads_the_main_window_from_another_process]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="kvelta.exe")
    parser.add_argument("--tool", required=True, help="kv-wintool.exe")
    parser.add_argument("--boards", required=True, help="the shipped boards")
    parser.add_argument("--screenshots", help="save a screenshot of each layout here")
    parser.add_argument("--shard", default="1/1",
                        help="K/N: run only every N-th case from the K-th on (1-based)")
    parser.add_argument("cases", nargs="*", help="run only these cases")
    args = parser.parse_args()
    shard, shards = (int(part) for part in args.shard.split("/"))
    cases = CASES[shard - 1::shards]
    with Rig(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.tool))))) \
            as rig:
        return run_cases(cases, "ProgramTest", Context(args, rig), only=args.cases)


if __name__ == "__main__":
    sys.exit(main())
