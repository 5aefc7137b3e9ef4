#!/usr/bin/python3
"""Proves the end-to-end harness against programs that exist: the class library's gallery
(a skinned, colour-keyed form with a popup menu and a close button) and kvelta-probe (a
board file and debugger trace lines).

    check_harness.py --build BUILD_DIR --root SOURCE_TREE

Each case is reported in a GoogleTest-style XML file when GTEST_OUTPUT names one.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

from kvharness import (SETTINGS_KEY, WM_CLOSE, WM_GETTEXTLENGTH, HarnessError, Program, Rig,
                       WinTool, board_value, copy_board, expect, run_cases, screen_pixel,
                       set_board_value, wait_until)

GALLERY_CLASS = "TGalleryForm"
GALLERY_TITLE = "K.Velta gallery"


class Context:
    def __init__(self, args, rig):
        build = os.path.abspath(args.build)
        self.root = os.path.abspath(args.root)
        self.rig = rig
        self.tool = WinTool(rig, os.path.join(build, "tests", "e2e", "kv-wintool.exe"))
        self.gallery = os.path.join(build, "tools", "gallery", "kvelta-gallery.exe")
        self.probe = os.path.join(build, "tools", "probe", "kvelta-probe.exe")

    def start_gallery(self):
        program = Program.start(self.rig, self.gallery)
        try:
            window = self.tool.wait(cls=GALLERY_CLASS, title=GALLERY_TITLE, visible=True)
        except Exception:
            program.kill()
            raise
        return program, window

    def ended(self, program):
        """The gallery ended by itself with 0 and left no window behind."""
        expect("exit code", program.wait(), 0)
        self.tool.wait_gone(cls=GALLERY_CLASS)


def case_finds_measures_and_messages_a_window(c, scratch):
    program, _ = c.start_gallery()
    try:
        width, height = c.tool.screen_size()
        # The form centres itself when it is shown; wait for the place, not for a time.
        window = wait_until(
            lambda: (lambda w: w if w and (w.left, w.top) == ((width - 800) // 2,
                                                               (height - 347) // 2) else None)(
                c.tool.find(cls=GALLERY_CLASS, title=GALLERY_TITLE)),
            "the gallery centred on the screen")
        expect("size", (window.width, window.height), (800, 347))
        expect("client", (window.client_width, window.client_height), (800, 347))
        expect("layered", bool(window.exstyle & 0x00080000), True)

        classes = sorted(w.cls for w in c.tool.list(process="kvelta-gallery.exe"))
        for wanted in (GALLERY_CLASS, "TApplication"):
            if wanted not in classes:
                raise AssertionError(f"the gallery's windows {classes} lack {wanted}")
        expect("the gallery's windows by its id", sorted(
            w.cls for w in c.tool.list(process=window.pid)), classes)

        expect("WM_GETTEXTLENGTH", c.tool.send(window, WM_GETTEXTLENGTH), len(GALLERY_TITLE))
        c.tool.post(window, WM_CLOSE)
        c.ended(program)
    finally:
        program.kill()


def case_real_clicks_reach_the_program(c, scratch):
    # A right click on the picture opens the popup menu; a click on its one item, "Exit",
    # ends the program.
    program, window = c.start_gallery()
    try:
        c.rig.click(*window.at(400, 300), button=3)
        menu = c.tool.wait(cls="#32768", visible=True)
        c.rig.click(menu.left + menu.width // 2, menu.top + menu.height // 2)
        c.ended(program)
    finally:
        program.kill()

    # The close button at 640, 20 (110 x 26).
    program, window = c.start_gallery()
    try:
        c.rig.click(*window.at(640 + 55, 20 + 13))
        c.ended(program)
    finally:
        program.kill()


def case_the_screen_shows_the_window_as_drawn(c, scratch):
    from PIL import Image
    with Image.open(os.path.join(c.root, "app", "res", "background_large.bmp")) as picture:
        background = picture.convert("RGB")
        # A plain part of the picture (no label, bar or button lies there) and the
        # colour-keyed bottom-left corner.
        plain = background.getpixel((400, 30))
        key = background.getpixel((0, 346))
    expect("the picture's colour key", key, (255, 0, 255))
    program, window = c.start_gallery()
    try:
        shot = os.path.join(scratch, "screen.png")

        def drawn():
            c.rig.capture(shot)
            return screen_pixel(shot, *window.at(400, 30)) == plain

        wait_until(drawn, f"the picture's colour {plain} on the screen")
        corner = screen_pixel(shot, *window.at(0, 346))
        if corner == key:
            raise AssertionError("the colour key is not cut out of the window")
        c.tool.post(window, WM_CLOSE)
        c.ended(program)
    finally:
        program.kill()


def case_registry_values_in_the_prefix(c, scratch):
    rig = c.rig
    rig.reg_delete_key()
    try:
        expect("missing", rig.reg_query("Mode"), None)
        rig.reg_add("Mode", 5)
        rig.reg_add("RunAtSystemStartup", 1)
        expect("Mode", rig.reg_query("Mode"), ("REG_DWORD", 5))
        expect("RunAtSystemStartup", rig.reg_query("RunAtSystemStartup"), ("REG_DWORD", 1))
        rig.reg_add("Mode", "1", kind="REG_SZ")
        expect("Mode as text", rig.reg_query("Mode"), ("REG_SZ", "1"))
        rig.reg_delete_key()
        expect("after the delete", rig.reg_query("RunAtSystemStartup"), None)
        # Deleting a missing key is no error.
        rig.reg_delete_key()
    finally:
        rig.reg_delete_key()
    if SETTINGS_KEY != r"HKCU\Software\VELM\Kelvix":
        raise AssertionError("the settings key moved")


def case_board_files_and_trace_lines(c, scratch):
    board = copy_board(os.path.join(c.root, "boards", "16-phases.board"), scratch)
    expect("phase_mode", board_value(board, "phase_mode"), "1")
    expect("group_map", board_value(board, "group_map"), "0x11111111")
    expect("missing key", board_value(board, "no_such_key"), None)

    program = Program.start(c.rig, c.probe, board=board)
    expect("exit code", program.wait(), 0)
    raws = [45, 47, 44, 46, 48, 43, 45, 46]
    trace = program.trace_lines()
    # A program on a simulated board names its board file first.
    if not (trace and trace[0].startswith("~~~K.Velta Simulated board: ")
            and trace[0].endswith("16-phases.board\r\n")):
        raise AssertionError(f"trace: {trace}")
    expect("trace", trace[1:],
           [f"~~~K.Velta Temp:{r}\r\n" for r in raws] + ["~~~K.Velta Total:364 Count:8 Avg:45\r\n"])
    expect("errors", program.errors(), [])
    if "phases: 16\n" not in program.output():
        raise AssertionError("probe output:\n" + program.output())

    # Changing a line keeps its comment, and the program reads the change.
    set_board_value(board, "rbec", "50 50 50 50 50 50 50 60")
    set_board_value(board, "phase_mode", 0)
    expect("phase_mode", board_value(board, "phase_mode"), "0")
    with open(board, encoding="utf-8") as f:
        if "phase_mode = 0              # 1 = performance mode" not in f.read():
            raise AssertionError("the comment of the phase_mode line was lost")
    program = Program.start(c.rig, c.probe, board=board)
    expect("exit code", program.wait(), 0)
    if "~~~K.Velta Temp:60\r\n" not in program.trace_lines():
        raise AssertionError(f"trace: {program.trace_lines()}")


def case_waits_end_with_a_clear_failure(c, scratch):
    expect("find", c.tool.find(cls="KvNoSuchWindow"), None)
    expect("list", c.tool.list(cls="KvNoSuchWindow"), [])
    try:
        c.tool.wait(cls="KvNoSuchWindow", limit=0.5)
    except HarnessError:
        pass
    else:
        raise AssertionError("wait for a missing window did not fail")
    c.tool.wait_gone(cls="KvNoSuchWindow", limit=0.5)
    try:
        wait_until(lambda: False, "nothing", limit=0.2)
    except HarnessError as error:
        expect("message", str(error), "waited 0.2 s for nothing")


def case_the_programs_cases_are_ready(c, scratch):
    # kvelta.exe's own cases wait for the program; until then they must at least load.
    import program_cases
    if not program_cases.CASES:
        raise AssertionError("no cases")
    for case in program_cases.CASES:
        if not case.__name__.startswith("case_") or not (case.__doc__ or "").strip():
            raise AssertionError(f"{case.__name__}: a case is named case_... and says what "
                                 "it proves")


CASES = [case_finds_measures_and_messages_a_window, case_real_clicks_reach_the_program,
         case_the_screen_shows_the_window_as_drawn, case_registry_values_in_the_prefix,
         case_board_files_and_trace_lines, case_waits_end_with_a_clear_failure,
         case_the_programs_cases_are_ready]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the win64 build folder")
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("cases", nargs="*", help="run only these cases")
    args = parser.parse_args()
    with Rig(args.build) as rig:
        return run_cases(CASES, "HarnessTest", Context(args, rig), only=args.cases)


if __name__ == "__main__":
    sys.exit(main())
