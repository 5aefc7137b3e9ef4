"""The layout of K.Velta's windows, read from layout/layout.json.

    import kvlayout
    L = kvlayout.load()                  # the file beside the repository's tools/
    kvlayout.bar_left(L, slot, count, L["main"]["layouts"]["large"]["bar_row_right"])

Every value is in pixels at 96 DPI.  The functions take the loaded layout rather than
reading module-level copies, so that whatever uses them can hand them a layout of its own.
Standard library only.
"""

import json
import os

DEFAULT_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "layout",
                            "layout.json")


def load(path=None):
    """The layout file as nested dicts and lists."""
    with open(path or os.environ.get("KVELTA_LAYOUT") or DEFAULT_PATH, encoding="utf-8") as f:
        return json.load(f)


def problems(L):
    """What in a loaded layout would make its bar levels meaningless: the anchors' deviations
    and levels must rise, 0 must be among them at the average level, and the bar must be
    full only after the last anchor."""
    bar = L["bar"]
    anchors = bar["level_anchors"]
    found = []
    for (x0, y0), (x1, y1) in zip(anchors, anchors[1:]):
        if not (x0 < x1 and y0 < y1):
            found.append("level anchors %r and %r do not rise" % ([x0, y0], [x1, y1]))
    if [0, bar["average_level"]] not in anchors:
        found.append("no level anchor puts deviation 0 at the average level")
    if anchors and anchors[-1][0] >= bar["full_at"]:
        found.append("the bar is full before its last level anchor")
    return found


def truncating_div(a, b):
    """Integer division truncating toward zero, as C++ divides."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def level_for(L, value, active, bar_height):
    """A bar's fill level: the anchors joined by straight lines, each segment measured from
    its end farther from the average and truncated toward it; the bar is full from
    `full_at` on, empty below the first anchor, and an off bar stands at the average."""
    bar = L["bar"]
    if not active:
        return bar["average_level"]
    anchors = [tuple(a) for a in bar["level_anchors"]] + [(bar["full_at"], bar_height)]
    if value < anchors[0][0]:
        return anchors[0][1]
    for (x0, y0), (x1, y1) in zip(anchors, anchors[1:]):
        if value <= x1:
            ox, oy = (x0, y0) if abs(x0) > abs(x1) else (x1, y1)
            return oy + truncating_div((value - ox) * (y1 - y0), x1 - x0)
    return bar_height


def bar_left(L, slot, count, row_right):
    """The left edge of bar `slot` of `count`, spread evenly from the first bar's place."""
    first = L["bar"]["first_left"]
    if count < 2:
        return first
    return first + ((row_right - first) * slot) // (count - 1)


def mode_places(L, width):
    """The mode radio buttons' and captions' top-left corners for a background width:
    ((performance radio, power saving radio), (performance caption, power saving caption))."""
    radio, caption = L["main"]["mode"]["radio"], L["main"]["mode"]["caption"]
    return (((width - radio["performance_from_right"], radio["top"]),
             (width - radio["power_saving_from_right"], radio["top"])),
            ((width - caption["performance_from_right"], caption["top"]),
             (width - caption["power_saving_from_right"], caption["top"])))


def widest_bar(L):
    return max(p["width"] for p in L["bar"]["pictures"].values())


def line_width(L, lay):
    """The scale lines run from their left end past the last bar by `end_pad`."""
    lines = L["main"]["scale_lines"]
    return lay["bar_row_right"] + widest_bar(L) + lines["end_pad"] - lines["average_at"][0]


def figure_width(L, lay):
    """The big figure ends where the phase picture begins."""
    return lay["phase_picture_left"] - L["main"]["big_figure"]["at"][0]


def shadow_size(L, width, height):
    pad = L["shadow"]["padding"]
    return width + pad, height + pad
