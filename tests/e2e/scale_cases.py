#!/usr/bin/python3
"""kvelta.exe end to end on a scaled display: a prefix of its own whose display reports a
DPI other than 96, on a screen large enough for it, shared by every case of that DPI.

    scale_cases.py --dpi DPI --program kvelta.exe --tool kv-wintool.exe --boards BOARDS
                   [--screenshots FOLDER] [CASE...]

Every place and size is the 96-DPI one of the layout file times the scale of the picture
set nearest to the DPI, rounded as the program rounds (halves away from zero). With
--screenshots, the running program in the small and medium layouts and the warning dialog
are saved there as layout_<name>_<percent>.png and warning_<percent>.png, and the medium
window with no focus, the close button's and the mode button's as keyboard_unfocused_,
keyboard_focus_close_ and keyboard_focus_mode_<percent>.png.
"""

import argparse
import math
import os
import shutil
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import kvlayout  # noqa: E402
from kvharness import Rig, board_value, expect, run_cases, set_board_value, wait_until  # noqa: E402
from program_cases import (CAPTION_TOP, CLOSE_SIZE, CLOSE_TOP, DIALOG, EXE_NAME, HEIGHT,  # noqa: E402
                           LAYOUT, PERFORMANCE_RADIO, POWER_SAVING_CAPTION, RADIO_HEIGHT,
                           RADIO_TOP, RADIO_WIDTH, WARN_CLASS, WARN_SHADOW_CLASS, Context,
                           clearly_different, focus_states, settled_capture, take_keyboard,
                           with_program)

# The picture sets, in percent, as the program chooses them.
SCALES = (100, 125, 150, 175, 200, 250, 300)
KEY = tuple(LAYOUT["key_colour"])
SHADOW_PAD = LAYOUT["shadow"]["padding"]
RADIO_CIRCLE = LAYOUT["main"]["mode"]["radio"]["circle"]


def nearest_set(dpi):
    """The set nearest to the DPI; halfway between two, the larger."""
    best = None
    for percent in SCALES:
        distance = abs(dpi * 100 - percent * 96)
        if best is None or distance <= best[0]:
            best = (distance, percent)
    return best[1]


class Scale:
    def __init__(self, dpi):
        self.percent = nearest_set(dpi)

    def __call__(self, v):
        m = int(math.floor(abs(v) * self.percent / 100.0 + 0.5))
        return m if v >= 0 else -m

    def point(self, x, y):
        return self(x), self(y)


def key_coloured_pixels(png_path):
    """How many pixels of a captured screen are exactly the windows' colour key."""
    from PIL import Image
    with Image.open(png_path) as image:
        rgb = image.convert("RGB")
        return sum(count for count, colour in rgb.getcolors(rgb.size[0] * rgb.size[1])
                   if colour == KEY)


def shown_shadow(c):
    return wait_until(lambda: (lambda s: s if s and s.visible else None)(c.shadow()),
                      "the shadow shown")


@with_program
def case_window_shadow_and_close_button_at_scale(c, scratch):
    """Each layout's window and shadow take the scaled sizes, the shadow at the window's
    corner, no pixel of the colour key is left on the screen, and a real click on the
    close button's scaled place hides the window."""
    s = c.scale
    for board, name in (("8-phases.board", "small"), ("16-phases.board", "medium")):
        width = LAYOUT["main"]["layouts"][name]["width"]
        close_left = LAYOUT["main"]["layouts"][name]["close_left"]
        program, _ = c.start(scratch, board)
        window = c.main_window()
        expect(f"{name}: size", (window.width, window.height), (s(width), s(HEIGHT)))
        shadow = shown_shadow(c)
        expect(f"{name}: shadow", (shadow.left, shadow.top, shadow.width, shadow.height),
               (window.left, window.top, s(width + SHADOW_PAD), s(HEIGHT + SHADOW_PAD)))
        polled = c.polls(program)
        wait_until(lambda: c.polls(program) > polled, "a poll after showing")
        shot = os.path.join(c.screenshots or scratch, f"layout_{name}_{s.percent}.png")
        c.rig.capture(shot)
        expect(f"{name}: key-coloured pixels on the screen", key_coloured_pixels(shot), 0)

        c.click(window, *s.point(close_left + CLOSE_SIZE // 2, CLOSE_TOP + CLOSE_SIZE // 2))
        wait_until(lambda: not c.tool.find(hwnd=window.hwnd).visible,
                   f"{name}: the window hidden by its close button")
        c.end_all()


@with_program
def case_mode_controls_at_their_scaled_places(c, scratch):
    """Real clicks at the scaled places of the small layout's controls: the power saving
    caption, then the performance radio button, whose circle begins at the window's left
    edge."""
    s = c.scale
    width = LAYOUT["main"]["layouts"]["small"]["width"]
    _, board = c.start(scratch, "8-phases.board")
    window = c.main_window()
    c.wait_mode(board, 1)
    c.click(window, *s.point(width - POWER_SAVING_CAPTION + 20, CAPTION_TOP + 6))
    c.wait_mode(board, 0)
    circle_x = (RADIO_CIRCLE[0] + RADIO_CIRCLE[2]) // 2
    c.click(window, *s.point(width - PERFORMANCE_RADIO + circle_x, RADIO_TOP + RADIO_HEIGHT // 2))
    c.wait_mode(board, 1)
    expect("the firmware's mode", board_value(board, "phase_mode"), "1")


@with_program
def case_the_keyboard_focus_shows_at_scale(c, scratch):
    """Tab gives the close button, then the checked mode button, the look of the keyboard's
    focus from the scale's own pictures: each box changes clearly from its unfocused look."""
    s = c.scale
    width = LAYOUT["main"]["layouts"]["medium"]["width"]
    _, board = c.start(scratch, "16-phases.board")
    window = c.main_window()
    c.wait_mode(board, 1)

    def box(left, top, w, h):
        x, y = window.left + s(left), window.top + s(top)
        return (x, y, x + s(w), y + s(h))

    close = box(LAYOUT["main"]["layouts"]["medium"]["close_left"], CLOSE_TOP, CLOSE_SIZE,
                CLOSE_SIZE)
    mode = box(width - PERFORMANCE_RADIO, RADIO_TOP, RADIO_WIDTH, RADIO_HEIGHT)
    take_keyboard(c, window)
    before = {name: settled_capture(c, scratch, b) for name, b in (("close", close),
                                                                    ("mode", mode))}

    def shoot(name):
        c.rig.capture(os.path.join(c.screenshots or scratch, f"keyboard_{name}_{s.percent}.png"))

    shoot("unfocused")
    for name, states in (("close", [True, False, False]), ("mode", [False, True, False])):
        c.rig.key("Tab")
        wait_until(lambda: focus_states(c, window) == states, f"the {name} button focused")
        after = settled_capture(c, scratch, close if name == "close" else mode)
        expect(f"the {name} button's focused look, far from its own",
               clearly_different(after, before[name]) > len(after) // 6, True)
        shoot(f"focus_{name}")


@with_program
def case_the_warning_dialog_at_scale(c, scratch):
    """The warning dialog and its shadow take the scaled sizes, and a real click on the
    scaled Ok button ends the program."""
    s = c.scale
    program, _ = c.start(scratch, "feature-disabled.board")
    dialog = c.tool.wait(cls=WARN_CLASS, visible=True)
    dialog_width, dialog_height = DIALOG["size"]
    expect("dialog size", (dialog.width, dialog.height), (s(dialog_width), s(dialog_height)))
    shadow = c.tool.find(cls=WARN_SHADOW_CLASS, process=EXE_NAME)
    expect("dialog shadow", (shadow.visible, shadow.left, shadow.top, shadow.width,
                             shadow.height),
           (True, dialog.left, dialog.top, s(dialog_width + SHADOW_PAD),
            s(dialog_height + SHADOW_PAD)))
    shot = os.path.join(c.screenshots or scratch, f"warning_{s.percent}.png")
    c.rig.capture(shot)
    expect("key-coloured pixels on the screen", key_coloured_pixels(shot), 0)
    (ok_x, ok_y), (ok_width, ok_height) = DIALOG["ok"]["at"], DIALOG["ok"]["size"]
    c.click(dialog, *s.point(ok_x + ok_width // 2, ok_y + ok_height // 2))
    expect("exit code", program.wait(), 0)


def bar_top(rgb, x, first_row, last_row, run):
    """The first row from first_row on where `run` bright rows follow one another in the
    column: the top of a bar's fill (the scale lines across an empty bar are thinner)."""
    bright = 0
    for y in range(first_row, last_row):
        bright = bright + 1 if max(rgb.getpixel((x, y))) > 100 else 0
        if bright == run:
            return y - run + 1
    return None


@with_program
def case_bars_stand_s_times_as_high(c, scratch):
    """On a board whose groups read 0, +2, 0 and -2 degrees from their average, the eight
    bars' fills end at the 96-DPI levels of those deviations times s."""
    from PIL import Image
    s = c.scale
    steady = os.path.join(scratch, "steady")
    os.makedirs(steady)
    board = os.path.join(steady, "steady.board")
    shutil.copy(os.path.join(c.boards, "8-phases.board"), board)
    set_board_value(board, "drift", 0)
    set_board_value(board, "rbec", "40 42 40 38 0 0 0 0")
    program, _ = c.start(scratch, board)
    window = c.main_window()
    polled = c.polls(program)
    wait_until(lambda: c.polls(program) > polled, "a poll after showing")
    shot = c.rig.capture(os.path.join(scratch, "bars.png"))
    bar = LAYOUT["bar"]
    small = LAYOUT["main"]["layouts"]["small"]
    height = bar["height"]
    with Image.open(shot) as image:
        rgb = image.convert("RGB")
        tops = []
        for slot in range(8):
            # The middle of the bar's body.
            x = window.left + s(kvlayout.bar_left(L=LAYOUT, slot=slot, count=8,
                                                  row_right=small["bar_row_right"]) + 10)
            top = window.top + s(bar["top"])
            found = bar_top(rgb, x, top, top + s(height), s(10))
            tops.append(None if found is None else s(height) - (found - top))
    wanted = sorted(s(kvlayout.level_for(LAYOUT, d, True, height)) for d in (0, 0, 2, 2, 0, 0, -2, -2))
    expect("the bars' levels", sorted(tops), wanted)


CASES = [case_window_shadow_and_close_button_at_scale,
         case_bars_stand_s_times_as_high,
         case_mode_controls_at_their_scaled_places,
         case_the_keyboard_focus_shows_at_scale,
         case_the_warning_dialog_at_scale]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dpi", type=int, required=True, help="the display's DPI")
    parser.add_argument("--program", required=True, help="kvelta.exe")
    parser.add_argument("--tool", required=True, help="kv-wintool.exe")
    parser.add_argument("--boards", required=True, help="the shipped boards")
    parser.add_argument("--screenshots", help="save the screenshots here")
    parser.add_argument("cases", nargs="*", help="run only these cases")
    args = parser.parse_args()
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.tool))))
    with Rig(build, dpi=args.dpi) as rig:
        context = Context(args, rig)
        context.scale = Scale(args.dpi)
        return run_cases(CASES, f"ScaleTest{args.dpi}", context, only=args.cases)


if __name__ == "__main__":
    sys.exit(main())
