#!/usr/bin/python3
"""Check the rendered pictures against what the program relies on.

Usage: check_pictures.py REPO_ROOT [LAYOUT_HEADER]
With LAYOUT_HEADER (the build's generated layout/Layout.h), the table the program
is compiled with is checked to be the one the layout file gives.  Exits 0 when every case passes.  When GTEST_OUTPUT is set to xml:PATH, a
GoogleTest-style XML report of the cases is written to PATH as well.

Only the standard library and Pillow (Debian python3-pil) are used.  The
sizes and places come from the layout file the program's table is generated
from (layout/layout.json); see art/README.md.
"""

import os
import re
import struct
import sys
import zlib

from PIL import Image

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
import gen_layout  # noqa: E402
import kvlayout  # noqa: E402
from casereport import run_cases  # noqa: E402

L = kvlayout.load()
KEY = tuple(L["key_colour"])
MAIN_H = L["main"]["height"]
DIALOG = tuple(L["dialog"]["size"])
# the phases per group each layout's bars are drawn for, and the most bars it shows
BARS_FOR = {"large": ("01", 32), "medium": ("02", 16), "small": ("02", 8)}
LAYOUTS = {name: dict(lay, bars_p=BARS_FOR[name][0], max_bars=BARS_FOR[name][1])
           for name, lay in L["main"]["layouts"].items()}


# The pictures of one button, a state each; "_f" is the look with the keyboard's focus.
CLOSE_SET = ("close_n.png", "close_d.png", "close_o.png", "close_f.png")
RADIO_SET = ("radio_button_n.png", "radio_button_o.png", "radio_button_f.png",
             "radio_button_chack_n.png", "radio_button_chack_o.png", "radio_button_chack_f.png")


def _layout_sizes():
    """The sizes the layout file gives the pictures it places."""
    sizes = {}
    bar = L["bar"]
    for p, shape in bar["pictures"].items():
        sizes["color_bar%s.png" % p] = (shape["width"], bar["height"])
        sizes["color_bar_top%s.png" % p] = (shape["width"], bar["cap_height"])
    close = L["main"]["close"]["size"]
    for n in CLOSE_SET:
        sizes[n] = (close, close)
    for n in RADIO_SET:
        sizes[n] = tuple(L["main"]["mode"]["radio"]["size"])
    for lay in L["main"]["layouts"].values():
        sizes[lay["big_figure"]] = (kvlayout.figure_width(L, lay),
                                    L["main"]["big_figure"]["height"])
        sizes[lay["average_line"]] = (kvlayout.line_width(L, lay), 3)
        sizes[lay["margin_line"]] = (kvlayout.line_width(L, lay), 2)
        sizes[lay["shadow"]] = kvlayout.shadow_size(L, lay["width"], MAIN_H)
    sizes["pop_01_shadow.png"] = kvlayout.shadow_size(L, *DIALOG)
    sizes["warning_pic01.png"] = tuple(L["dialog"]["picture"]["size"])
    for n in ("button01_n.png", "button01_d.png", "button01_o.png", "button01_un.png"):
        sizes[n] = tuple(L["dialog"]["ok"]["size"])
    return sizes


# exact sizes (width, height) of every resource picture
PNG_SIZES = dict(_layout_sizes(), **{"temp_pic.png": (20, 80), "phase.png": (48, 32)})

BMP_SIZES = dict({lay["background"]: (lay["width"], MAIN_H)
                  for lay in L["main"]["layouts"].values()},
                 **{"background_warning.bmp": DIALOG})

SHADOW_OWNERS = dict({lay["shadow"]: lay["background"] for lay in L["main"]["layouts"].values()},
                     **{"pop_01_shadow.png": "background_warning.bmp"})

ICON_SIZES = {16, 20, 24, 28, 32, 40, 48, 64, 256}

# The display scales with a picture set of their own below resource/, in percent.
SCALED_SETS = (125, 150, 175, 200, 250, 300)


def scaled(v, percent):
    """round(v x s) with halves away from zero, as the program scales its layout."""
    m = (abs(v) * percent + 50) // 100
    return m if v >= 0 else -m


def scaled_background(name):
    return os.path.splitext(name)[0] + ".png"


class Failure(AssertionError):
    pass


def check(cond, msg):
    if not cond:
        raise Failure(msg)


# ------------------------------------------------------------------ helpers

def res(root, name):
    return os.path.join(root, "resource", name)


def appres(root, name):
    return os.path.join(root, "app", "res", name)


def png_chunks(path):
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s: not a PNG file" % path)
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        ctype = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        check(zlib.crc32(ctype + body) & 0xFFFFFFFF == crc, "%s: bad CRC in %r" % (path, ctype))
        chunks.append((ctype.decode("latin-1"), body))
        pos += 12 + length
    return chunks


def visible_mask(bmp_path):
    """Set of visible pixels of a keyed background: not the key colour."""
    im = Image.open(bmp_path).convert("RGB")
    w, h = im.size
    px = im.load()
    key = px[0, h - 1]
    return im, [[px[x, y] != key for x in range(w)] for y in range(h)]


# ------------------------------------------------------------------ cases

def case_files_exist(root):
    missing = [n for n in PNG_SIZES if not os.path.isfile(res(root, n))]
    missing += ["app/res/" + n for n in list(BMP_SIZES) + ["kvelta.ico", "pictures.rc"]
                if not os.path.isfile(appres(root, n))]
    check(not missing, "missing: " + ", ".join(sorted(missing)))


def case_png_format(root):
    bad = []
    for name, size in sorted(PNG_SIZES.items()):
        path = res(root, name)
        chunks = png_chunks(path)
        ihdr = chunks[0][1]
        w, h, depth, ctype = struct.unpack(">IIBB", ihdr[:10])
        if (w, h) != size:
            bad.append("%s is %dx%d, expected %dx%d" % (name, w, h, size[0], size[1]))
        if depth != 8 or ctype != 6:
            bad.append("%s is not 32-bit RGBA (depth %d, colour type %d)" % (name, depth, ctype))
        extra = [c for c, _ in chunks if c in ("tEXt", "zTXt", "iTXt", "tIME")]
        if extra:
            bad.append("%s carries varying metadata chunks %s" % (name, extra))
    check(not bad, "; ".join(bad))


def case_png_alpha(root):
    bad = []
    for name in sorted(PNG_SIZES):
        im = Image.open(res(root, name)).convert("RGBA")
        lo, hi = im.getchannel("A").getextrema()
        if lo == 255:
            bad.append("%s has no transparency" % name)
        if hi == 0:
            bad.append("%s is fully transparent" % name)
        px = im.load()
        w, h = im.size
        for y in range(h):
            for x in range(w):
                p = px[x, y]
                if p[3] == 0 and p[:3] != (0, 0, 0):
                    bad.append("%s: transparent pixel (%d,%d) is not (0,0,0,0)" % (name, x, y))
                    break
            else:
                continue
            break
    check(not bad, "; ".join(bad))


def case_bmp_format(root):
    bad = []
    for name, size in sorted(BMP_SIZES.items()):
        with open(appres(root, name), "rb") as f:
            data = f.read(54)
        if data[:2] != b"BM":
            bad.append("%s is not a BMP" % name)
            continue
        w, h, planes, bpp, comp = struct.unpack("<iiHHI", data[18:34])
        if (w, abs(h)) != size:
            bad.append("%s is %dx%d, expected %dx%d" % (name, w, abs(h), size[0], size[1]))
        if bpp != 24 or comp != 0:
            bad.append("%s is not an uncompressed 24-bit bitmap (%d bpp, compression %d)"
                       % (name, bpp, comp))
    check(not bad, "; ".join(bad))


# The installer's pictures (installer/): the wizard's welcome and finish panel and the page
# header, at the sizes the installer's pages show them unscaled.
INSTALLER_BMP_SIZES = {"welcome.bmp": (164, 314), "header.bmp": (150, 57)}


def case_installer_pictures(root):
    bad = []
    for name, size in sorted(INSTALLER_BMP_SIZES.items()):
        path = os.path.join(root, "installer", name)
        if not os.path.isfile(path):
            bad.append("installer/%s is missing" % name)
            continue
        with open(path, "rb") as f:
            data = f.read(54)
        w, h, _, bpp, comp = struct.unpack("<iiHHI", data[18:34])
        if data[:2] != b"BM" or (w, abs(h)) != size or bpp != 24 or comp != 0:
            bad.append("installer/%s is not an uncompressed 24-bit %dx%d bitmap" % ((name,) + size))
    check(not bad, "; ".join(bad))


def case_colour_key(root):
    """Bottom-left pixel is the key; the key is only in the cut-out corners,
    reached from the border (no holes in the panel), and the edge is binary
    (no pinkish blend of the key into the panel)."""
    bad = []
    for name in sorted(BMP_SIZES):
        bad += keyed_faults(appres(root, name), name, 16)
    check(not bad, "; ".join(bad))


def keyed_faults(path, name, corner_reach):
    bad = []
    im = Image.open(path).convert("RGB")
    w, h = im.size
    px = im.load()
    if px[0, h - 1] != KEY:
        bad.append("%s: bottom-left pixel is %r, not the key %r" % (name, px[0, h - 1], KEY))
        return bad
    # flood the key from every border key pixel
    seen = set()
    stack = [(x, y) for x in range(w) for y in (0, h - 1) if px[x, y] == KEY]
    stack += [(x, y) for y in range(h) for x in (0, w - 1) if px[x, y] == KEY]
    while stack:
        p = stack.pop()
        if p in seen:
            continue
        seen.add(p)
        x, y = p
        for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= q[0] < w and 0 <= q[1] < h and q not in seen and px[q] == KEY:
                stack.append(q)
    total = sum(1 for y in range(h) for x in range(w) if px[x, y] == KEY)
    if total != len(seen):
        bad.append("%s: %d key pixels inside the visible panel" % (name, total - len(seen)))
    far = [p for p in seen if min(p[0], w - 1 - p[0]) > corner_reach or
           min(p[1], h - 1 - p[1]) > corner_reach]
    if far:
        bad.append("%s: key reaches beyond the corners, e.g. %r" % (name, far[0]))
    for corner in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        if corner not in seen:
            bad.append("%s: corner %r is not keyed out" % (name, corner))
    # binary edge: no visible pixel near magenta
    for y in range(h):
        for x in range(w):
            r, g, b = px[x, y]
            if (r, g, b) != KEY and r > 160 and b > 160 and g < 90:
                bad.append("%s: pinkish pixel %r at (%d,%d) near the key" % (name, (r, g, b), x, y))
                break
    # the window's client area is the picture: the panel covers it
    vis = w * h - total
    if vis < 0.98 * w * h:
        bad.append("%s: only %d of %d pixels visible" % (name, vis, w * h))
    return bad


def case_scaled_sets(root):
    """Every picture of resource/ and every background again in each scale's folder, at
    round(v x s) of its 96-DPI size; the backgrounds as 24-bit PNG."""
    bad = []
    for percent in SCALED_SETS:
        folder = os.path.join(root, "resource", str(percent))
        wanted = {name: size for name, size in PNG_SIZES.items()}
        wanted.update({scaled_background(name): size for name, size in BMP_SIZES.items()})
        for name, (w, h) in sorted(wanted.items()):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                bad.append("%d/%s missing" % (percent, name))
                continue
            with Image.open(path) as im:
                size, mode = im.size, im.mode
            want = (scaled(w, percent), scaled(h, percent))
            # The word mark's picture is as wide as the word in the scale's font: its
            # hinted glyphs do not grow exactly in proportion. Nothing is placed after it.
            if name == "phase.png" and size[1] == want[1] and abs(size[0] - want[0]) <= 3:
                continue
            if size != want:
                bad.append("%d/%s is %r, not %r" % (percent, name, size,
                                                     (scaled(w, percent), scaled(h, percent))))
            if name.startswith("background_") and mode != "RGB":
                bad.append("%d/%s is %s, not 24-bit" % (percent, name, mode))
        extra = set(os.listdir(folder)) - set(wanted)
        if extra:
            bad.append("%d/ holds pictures the program never loads: %s" % (percent, sorted(extra)))
    check(not bad, "; ".join(bad))


def case_scaled_colour_key(root):
    """Each scale's backgrounds are cut by the key as the 96-DPI ones are: hard edges, the
    key only in the corners."""
    bad = []
    for percent in SCALED_SETS:
        for name in sorted(BMP_SIZES):
            png = scaled_background(name)
            bad += keyed_faults(os.path.join(root, "resource", str(percent), png),
                                "%d/%s" % (percent, png), scaled(16, percent))
    check(not bad, "; ".join(bad))


def case_shadows(root):
    bad = []
    for shadow, owner in sorted(SHADOW_OWNERS.items()):
        _, vis = visible_mask(appres(root, owner))
        oh, ow = len(vis), len(vis[0])
        im = Image.open(res(root, shadow)).convert("RGBA")
        w, h = im.size
        if w < ow or h < oh:
            bad.append("%s (%dx%d) is smaller than its owner (%dx%d)" % (shadow, w, h, ow, oh))
            continue
        a = im.getchannel("A").load()
        over = [(x, y) for y in range(oh) for x in range(ow) if vis[y][x] and a[x, y] != 0]
        if over:
            bad.append("%s: %d pixels not transparent over the owner's shape, e.g. %r"
                       % (shadow, len(over), over[0]))
        right = max(a[x, y] for y in range(oh // 4, oh - 8) for x in range(ow, w))
        below = max(a[x, y] for y in range(oh, h) for x in range(ow // 4, ow - 8))
        if right < 40 or below < 40:
            bad.append("%s: no visible shadow to the right (%d) or below (%d)" % (shadow, right, below))
        left_col = max(a[0, y] for y in range(h))
        top_row = max(a[x, 0] for x in range(w))
        if left_col or top_row:
            bad.append("%s: shadow leaks onto the top or left edge" % shadow)
        rgb_bad = [(x, y) for y in range(h) for x in range(w) if a[x, y] and im.getpixel((x, y))[:3] != (0, 0, 0)]
        if rgb_bad:
            bad.append("%s: shadow pixels are not black" % shadow)
    check(not bad, "; ".join(bad))


def case_bars(root):
    bad = []
    for p in ("01", "02"):
        bar = Image.open(res(root, "color_bar%s.png" % p)).convert("RGBA")
        cap = Image.open(res(root, "color_bar_top%s.png" % p)).convert("RGBA")
        bw, bh = bar.size
        top_anchor = L["bar"]["level_anchors"][-1][1]
        if bh < top_anchor:
            bad.append("color_bar%s.png has %d rows, the level table needs %d" % (p, bh, top_anchor))
        average_row = L["main"]["scale_lines"]["average_at"][1] - L["bar"]["top"]
        if bh - L["bar"]["average_level"] != average_row:
            bad.append("color_bar%s.png: %d rows; level %d must land on the average line"
                       % (p, bh, L["bar"]["average_level"]))
        if cap.size[0] != bw:
            bad.append("color_bar_top%s.png is %d wide, the bar %d" % (p, cap.size[0], bw))
        if not 4 <= cap.size[1] <= 16:
            bad.append("color_bar_top%s.png: %d rows" % (p, cap.size[1]))
        a = bar.getchannel("A").load()
        profile = [a[x, bh - 1] for x in range(bw)]
        for y in range(bh):
            if [a[x, y] for x in range(bw)] != profile:
                bad.append("color_bar%s.png: row %d has another alpha profile (any cut must look alike)" % (p, y))
                break
        body = [x for x in range(bw) if profile[x] == 255]
        if not body:
            bad.append("color_bar%s.png has no opaque body" % p)
            continue
        # bodies of neighbouring bars keep apart at the closest spacing
        lay = [l for l in LAYOUTS.values() if l["bars_p"] == p][0]
        n = lay["max_bars"]
        xs = [kvlayout.bar_left(L, i, n, lay["bar_row_right"]) for i in range(n)]
        step = min(b - a_ for a_, b in zip(xs, xs[1:]))
        if body[-1] - body[0] + 1 + 3 > step:
            bad.append("color_bar%s.png: body %d px wide leaves no gap at %d px spacing"
                       % (p, body[-1] - body[0] + 1, step))
        # the number label "%02d" sits right of the bar's left edge, about 12 px wide:
        # centre the body on it
        centre = (body[0] + body[-1] + 1) / 2.0
        if abs(centre - (L["bar"]["number_label"][0] + 6.25)) > 1.5:
            bad.append("color_bar%s.png: body centred at %.1f, the label at ~10" % (p, centre))
        # colour: hot above the average line, cool below
        px = bar.load()
        mid = body[len(body) // 2]
        hot = px[mid, bh - 1 - 150]
        cool = px[mid, bh - 1 - 40]
        if not (hot[0] > hot[2] and cool[2] > cool[0]):
            bad.append("color_bar%s.png: not cool below / hot above the average (%r, %r)" % (p, cool, hot))
    check(not bad, "; ".join(bad))


def case_button_sets(root):
    bad = []
    for group in (CLOSE_SET, RADIO_SET,
                  ["button01_n.png", "button01_d.png", "button01_o.png", "button01_un.png"]):
        sizes = {Image.open(res(root, n)).size for n in group}
        if len(sizes) != 1:
            bad.append("%s differ in size: %r" % (", ".join(group), sizes))
    rw = Image.open(res(root, "radio_button_n.png")).size[0]
    mode = L["main"]["mode"]
    gaps = (mode["radio"]["performance_from_right"] - mode["caption"]["performance_from_right"],
            mode["radio"]["power_saving_from_right"] - mode["caption"]["power_saving_from_right"])
    if rw > min(gaps):
        bad.append("radio buttons %d wide run into their caption (%d px right)" % (rw, min(gaps)))
    check(not bad, "; ".join(bad))


# The skin's accent colour, the keyboard's focus ring.
FOCUS = (40, 255, 213)


def focus_share(im):
    """The part of a picture's pixels that are mostly opaque and near the focus colour."""
    px = im.load()
    w, h = im.size
    near = sum(1 for y in range(h) for x in range(w)
               if px[x, y][3] > 160 and sum((px[x, y][i] - FOCUS[i]) ** 2 for i in range(3)) < 60 ** 2)
    return near / float(w * h)


def case_focus_looks(root):
    """In every set, each button's focused picture carries a ring in the accent colour that
    none of its other pictures has; a checked radio button's keeps its lit dot, an unchecked
    one's its dark well."""
    bad = []
    for percent in (100,) + SCALED_SETS:
        folder = scaled_folder_of(root, percent)
        load = lambda n: Image.open(os.path.join(folder, n)).convert("RGBA")  # noqa: E731
        for group in (CLOSE_SET, RADIO_SET[:3], RADIO_SET[3:]):
            for name in group:
                share = focus_share(load(name))
                focused = name.endswith("_f.png")
                if focused and share < 0.10:
                    bad.append("%d/%s: only %.0f%% of it in the focus colour"
                               % (percent, name, share * 100))
                if not focused and share > 0:
                    bad.append("%d/%s shows the focus colour" % (percent, name))
        centre = (scaled(15, percent), scaled(9, percent))
        for focused, like in (("radio_button_f.png", "radio_button_n.png"),
                              ("radio_button_chack_f.png", "radio_button_chack_o.png")):
            a, b = load(focused).getpixel(centre), load(like).getpixel(centre)
            if max(abs(a[i] - b[i]) for i in range(4)) > 24:
                bad.append("%d/%s: centre %r, not the %r of %s" % (percent, focused, a, b, like))
    check(not bad, "; ".join(bad))


def scaled_folder_of(root, percent):
    return os.path.join(root, "resource") if percent == 100 else \
        os.path.join(root, "resource", str(percent))


def inside(name, pic, xy, size, what):
    x, y = xy
    w, h = size
    if x < 0 or y < 0 or x + pic[0] > w or y + pic[1] > h:
        return ["%s at (%d,%d) size %dx%d does not fit %s %dx%d" % (name, x, y, pic[0], pic[1], what, w, h)]
    return []


def case_placement(root):
    bad = []
    size = lambda n: Image.open(res(root, n)).size  # noqa: E731
    m = L["main"]
    lines, figure = m["scale_lines"], m["big_figure"]
    close_top = m["close"]["top"]
    for lname, lay in LAYOUTS.items():
        win = (lay["width"], MAIN_H)
        what = lname + " window"
        _, vis = visible_mask(appres(root, lay["background"]))
        places = [(lay["big_figure"], tuple(figure["at"])),
                  ("temp_pic.png", tuple(m["temp_picture"]["at"])),
                  ("phase.png", (lay["phase_picture_left"], m["phase_picture"]["top"])),
                  ("close_n.png", (lay["close_left"], close_top)),
                  (lay["average_line"], tuple(lines["average_at"]))]
        places += [(lay["margin_line"], tuple(xy)) for xy in lines["margin_at"]]
        for n, xy in places:
            bad += inside(n, size(n), xy, win, what)
        # scale lines reach past the last bar, and the figure stops at phase.png
        widest = max(size("color_bar%s.png" % p)[0] for p in L["bar"]["pictures"])
        line_left = lines["average_at"][0]
        rightmost = max(xy[0] for xy in [lines["average_at"]] + lines["margin_at"])
        for n in (lay["average_line"], lay["margin_line"]):
            if line_left + size(n)[0] < lay["bar_row_right"] + widest:
                bad.append("%s ends at %d, before the last bar's right edge %d"
                           % (n, line_left + size(n)[0], lay["bar_row_right"] + widest))
            if rightmost + size(n)[0] > lay["phase_picture_left"]:
                bad.append("%s runs into phase.png" % n)
        if figure["at"][0] + size(lay["big_figure"])[0] > lay["phase_picture_left"]:
            bad.append("%s overlaps phase.png" % lay["big_figure"])
        # the close button lies on the visible panel
        cx = lay["close_left"]
        cw, ch = size("close_n.png")
        if not all(vis[y][x] for y in range(close_top, close_top + ch) for x in range(cx, cx + cw)):
            bad.append("close button leaves the %s panel" % what)
    d = L["dialog"]
    picture_at, ok_at = tuple(d["picture"]["at"]), tuple(d["ok"]["at"])
    for n, xy in (("warning_pic01.png", picture_at), ("button01_n.png", ok_at),
                  ("close_n.png", tuple(d["close_at"]))):
        bad += inside(n, size(n), xy, DIALOG, "dialog")
    if picture_at[0] + size("warning_pic01.png")[0] > ok_at[0]:
        bad.append("warning_pic01.png runs into the Ok button / message column")
    if ok_at[1] + size("button01_n.png")[1] > DIALOG[1] - 6:
        bad.append("Ok button too close to the dialog's bottom")
    check(not bad, "; ".join(bad))


def case_icon(root):
    with open(appres(root, "kvelta.ico"), "rb") as f:
        data = f.read()
    reserved, itype, count = struct.unpack("<HHH", data[:6])
    check(reserved == 0 and itype == 1, "kvelta.ico is not an icon file")
    sizes = set()
    for i in range(count):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        w, h = w or 256, h or 256
        check(w == h, "kvelta.ico: image %d is not square" % i)
        check(bpp == 32, "kvelta.ico: %dx%d image is %d bpp, not 32" % (w, h, bpp))
        check(offset + length <= len(data), "kvelta.ico: image %d runs past the end" % i)
        sizes.add(w)
    check(ICON_SIZES <= sizes, "kvelta.ico has sizes %s, needs %s" % (sorted(sizes), sorted(ICON_SIZES)))
    im = Image.open(appres(root, "kvelta.ico"))
    for s in ICON_SIZES:
        sub = im.ico.getimage((s, s)).convert("RGBA")
        check(sub.size == (s, s), "kvelta.ico: %d px image decodes as %r" % (s, sub.size))
        lo, hi = sub.getchannel("A").getextrema()
        check(hi == 255 and lo == 0, "kvelta.ico: %d px image has no usable alpha" % s)


def case_rc(root):
    path = appres(root, "pictures.rc")
    with open(path) as f:
        text = f.read()
    stmts = []
    for line in text.splitlines():
        line = line.split("//")[0].strip()
        if not line:
            continue
        m = re.match(r'^(\w+)\s+(\w+)\s+"([^"]+)"$', line)
        check(m is not None, "pictures.rc: cannot read %r" % line)
        stmts.append(m.groups())
    want = {"BG_LARGE": ("BITMAP", "background_large.bmp"),
            "BG_MEDIUM": ("BITMAP", "background_medium.bmp"),
            "BG_SMALL": ("BITMAP", "background_small.bmp"),
            "BG_WARNING": ("BITMAP", "background_warning.bmp"),
            "MAINICON": ("ICON", "kvelta.ico")}
    got = {n: (t, p) for n, t, p in stmts}
    check(got == want, "pictures.rc declares %r, expected %r" % (got, want))
    icons = [n for n, t, _ in stmts if t == "ICON"]
    check(icons[0] == "MAINICON", "MAINICON is not the first icon")
    for _, _, p in stmts:
        check(os.path.isfile(os.path.join(os.path.dirname(path), p)), "pictures.rc: %s missing" % p)


def case_layout_file(root):
    found = kvlayout.problems(L)
    check(not found, "; ".join(found))


CASES = [
    ("LayoutFile", case_layout_file),
    ("FilesExist", case_files_exist),
    ("PngFormat", case_png_format),
    ("PngAlpha", case_png_alpha),
    ("BmpFormat", case_bmp_format),
    ("ColourKey", case_colour_key),
    ("ScaledSets", case_scaled_sets),
    ("ScaledColourKey", case_scaled_colour_key),
    ("Shadows", case_shadows),
    ("Bars", case_bars),
    ("ButtonSets", case_button_sets),
    ("FocusLooks", case_focus_looks),
    ("Placement", case_placement),
    ("Icon", case_icon),
    ("ResourceScript", case_rc),
    ("InstallerPictures", case_installer_pictures),
]


def case_generated_table(header):
    """The table the program is built with says what the layout file says, so the
    pictures checked above against the file fit the program too."""
    check(os.path.isfile(header), "%s is missing" % header)
    with open(header, encoding="utf-8") as f:
        built = f.read()
    check(built == gen_layout.header(L),
          "%s is not the table of the layout file: build again" % header)
    for lname, lay in L["main"]["layouts"].items():
        for value in (lay["width"], lay["close_left"], lay["phase_picture_left"]):
            check(re.search(r"\bk%s\{[^}]*\b%d\b" % (lname.capitalize(), value), built),
                  "%s layout: %d is not in the table" % (lname, value))
    check("kKeyColour{%d, %d, %d}" % KEY in built, "the key colour is not in the table")


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write("usage: check_pictures.py REPO_ROOT [LAYOUT_HEADER]\n")
        return 2
    root = argv[1]
    cases = [(name, lambda fn=fn: fn(root)) for name, fn in CASES]
    if len(argv) == 3:
        cases.append(("GeneratedTable", lambda: case_generated_table(argv[2])))
    return run_cases(cases, "ArtPictures")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
