#!/usr/bin/python3
"""Check the rendered pictures against what the program relies on.

Usage: check_pictures.py REPO_ROOT
Exits 0 when every case passes.  When GTEST_OUTPUT is set to xml:PATH, a
GoogleTest-style XML report of the cases is written to PATH as well.

Only the standard library and Pillow (Debian python3-pil) are used.  The
sizes below are the contract the program's code is written against (see
art/README.md); the positions come from the program's layout.
"""

import os
import re
import struct
import sys
import zlib

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from casereport import run_cases  # noqa: E402

KEY = (255, 0, 255)
MAIN_H = 347
SHADOW_PAD = 16

LAYOUTS = {
    "large": dict(W=800, bmp="background_large.bmp", bar_end=685, bars_p="01",
                  max_bars=32, phase_x=722, close_x=748, figure="big_figure01.png",
                  line_avg="line03.png", line_pm="line04.png", shadow="tbg_00_shadow.png"),
    "medium": dict(W=680, bmp="background_medium.bmp", bar_end=565, bars_p="02",
                   max_bars=16, phase_x=607, close_x=628, figure="big_figure.png",
                   line_avg="line01.png", line_pm="line02.png", shadow="tbg_01_shadow.png"),
    "small": dict(W=415, bmp="background_small.bmp", bar_end=299, bars_p="02",
                  max_bars=8, phase_x=342, close_x=365, figure="big_figure02.png",
                  line_avg="line01_s.png", line_pm="line02_s.png", shadow="tbg_02_shadow.png"),
}

# exact sizes (width, height) of every resource picture
PNG_SIZES = {
    "color_bar01.png": (20, 184), "color_bar_top01.png": (20, 10),
    "color_bar02.png": (21, 184), "color_bar_top02.png": (21, 10),
    "close_n.png": (24, 24), "close_d.png": (24, 24), "close_o.png": (24, 24),
    "radio_button_n.png": (24, 18), "radio_button_o.png": (24, 18),
    "radio_button_chack_n.png": (24, 18), "radio_button_chack_o.png": (24, 18),
    "big_figure01.png": (669, 196), "big_figure.png": (554, 196), "big_figure02.png": (289, 196),
    "temp_pic.png": (20, 80),
    "phase.png": (48, 32),
    "line03.png": (659, 3), "line01.png": (539, 3), "line01_s.png": (273, 3),
    "line04.png": (659, 2), "line02.png": (539, 2), "line02_s.png": (273, 2),
    "tbg_00_shadow.png": (800 + SHADOW_PAD, MAIN_H + SHADOW_PAD),
    "tbg_01_shadow.png": (680 + SHADOW_PAD, MAIN_H + SHADOW_PAD),
    "tbg_02_shadow.png": (415 + SHADOW_PAD, MAIN_H + SHADOW_PAD),
    "pop_01_shadow.png": (414 + SHADOW_PAD, 192 + SHADOW_PAD),
    "warning_pic01.png": (116, 152),
    "button01_n.png": (96, 28), "button01_d.png": (96, 28),
    "button01_o.png": (96, 28), "button01_un.png": (96, 28),
}

BMP_SIZES = {
    "background_large.bmp": (800, MAIN_H),
    "background_medium.bmp": (680, MAIN_H),
    "background_small.bmp": (415, MAIN_H),
    "background_warning.bmp": (414, 192),
}

SHADOW_OWNERS = {
    "tbg_00_shadow.png": "background_large.bmp",
    "tbg_01_shadow.png": "background_medium.bmp",
    "tbg_02_shadow.png": "background_small.bmp",
    "pop_01_shadow.png": "background_warning.bmp",
}

ICON_SIZES = {16, 32, 48, 256}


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
        im = Image.open(appres(root, name)).convert("RGB")
        w, h = im.size
        px = im.load()
        if px[0, h - 1] != KEY:
            bad.append("%s: bottom-left pixel is %r, not the key %r" % (name, px[0, h - 1], KEY))
            continue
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
        far = [p for p in seen if min(p[0], w - 1 - p[0]) > 16 or min(p[1], h - 1 - p[1]) > 16]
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
        if bh < 134:
            bad.append("color_bar%s.png has %d rows, the level table needs 134" % (p, bh))
        if bh != 184:
            bad.append("color_bar%s.png: %d rows; level 97 must land on y 162 (184 rows)" % (p, bh))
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
        xs = [66 + ((lay["bar_end"] - 66) * i) // (n - 1) for i in range(n)]
        step = min(b - a_ for a_, b in zip(xs, xs[1:]))
        if body[-1] - body[0] + 1 + 3 > step:
            bad.append("color_bar%s.png: body %d px wide leaves no gap at %d px spacing"
                       % (p, body[-1] - body[0] + 1, step))
        # the number label "%02d" sits at x + 4, about 12 px wide: centre body on it
        centre = (body[0] + body[-1] + 1) / 2.0
        if abs(centre - 10.25) > 1.5:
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
    for group in (["close_n.png", "close_d.png", "close_o.png"],
                  ["radio_button_n.png", "radio_button_o.png",
                   "radio_button_chack_n.png", "radio_button_chack_o.png"],
                  ["button01_n.png", "button01_d.png", "button01_o.png", "button01_un.png"]):
        sizes = {Image.open(res(root, n)).size for n in group}
        if len(sizes) != 1:
            bad.append("%s differ in size: %r" % (", ".join(group), sizes))
    rw = Image.open(res(root, "radio_button_n.png")).size[0]
    if rw > 24:
        bad.append("radio buttons %d wide run into their caption (24 px right)" % rw)
    check(not bad, "; ".join(bad))


def inside(name, pic, xy, size, what):
    x, y = xy
    w, h = size
    if x < 0 or y < 0 or x + pic[0] > w or y + pic[1] > h:
        return ["%s at (%d,%d) size %dx%d does not fit %s %dx%d" % (name, x, y, pic[0], pic[1], what, w, h)]
    return []


def case_placement(root):
    bad = []
    size = lambda n: Image.open(res(root, n)).size  # noqa: E731
    for lname, lay in LAYOUTS.items():
        win = (lay["W"], MAIN_H)
        what = lname + " window"
        _, vis = visible_mask(appres(root, lay["bmp"]))
        for n, xy in ((lay["figure"], (53, 68)), ("temp_pic.png", (26, 66)),
                      ("phase.png", (lay["phase_x"], 250)), ("close_n.png", (lay["close_x"], 15)),
                      (lay["line_avg"], (55, 162)), (lay["line_pm"], (57, 135)),
                      (lay["line_pm"], (55, 192))):
            bad += inside(n, size(n), xy, win, what)
        # scale lines reach past the last bar, and the figure stops at phase.png
        widest = max(size("color_bar01.png")[0], size("color_bar02.png")[0])
        for n, x in ((lay["line_avg"], 55), (lay["line_pm"], 55)):
            if x + size(n)[0] < lay["bar_end"] + widest:
                bad.append("%s ends at %d, before the last bar's right edge %d"
                           % (n, x + size(n)[0], lay["bar_end"] + widest))
            if 57 + size(n)[0] > lay["phase_x"]:
                bad.append("%s runs into phase.png" % n)
        if 53 + size(lay["figure"])[0] > lay["phase_x"]:
            bad.append("%s overlaps phase.png" % lay["figure"])
        # the close button lies on the visible panel
        cx = lay["close_x"]
        cw, ch = size("close_n.png")
        if not all(vis[y][x] for y in range(15, 15 + ch) for x in range(cx, cx + cw)):
            bad.append("close button leaves the %s panel" % what)
    dlg = (414, 192)
    for n, xy in (("warning_pic01.png", (20, 20)), ("button01_n.png", (150, 140)),
                  ("close_n.png", (365, 15))):
        bad += inside(n, size(n), xy, dlg, "dialog")
    if 20 + size("warning_pic01.png")[0] > 150:
        bad.append("warning_pic01.png runs into the Ok button / message column")
    if 140 + size("button01_n.png")[1] > 192 - 6:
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


CASES = [
    ("FilesExist", case_files_exist),
    ("PngFormat", case_png_format),
    ("PngAlpha", case_png_alpha),
    ("BmpFormat", case_bmp_format),
    ("ColourKey", case_colour_key),
    ("Shadows", case_shadows),
    ("Bars", case_bars),
    ("ButtonSets", case_button_sets),
    ("Placement", case_placement),
    ("Icon", case_icon),
    ("ResourceScript", case_rc),
    ("InstallerPictures", case_installer_pictures),
]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: check_pictures.py REPO_ROOT\n")
        return 2
    root = argv[1]
    return run_cases([(name, lambda fn=fn: fn(root)) for name, fn in CASES], "ArtPictures")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
