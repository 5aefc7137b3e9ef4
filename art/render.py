#!/usr/bin/python3
"""Render every picture of K.Velta and the look previews.

Usage: render.py REPO_ROOT

Writes app/res/*.bmp, app/res/kvelta.ico, resource/*.png, the installer's
pictures installer/welcome.bmp and installer/header.bmp, and docs/previews/*.png.  Every
place and size the program relies on comes from the layout file (layout/layout.json, read
through tools/layout/kvlayout.py); the picture functions take that layout, L, and one
main-window layout's entry, lay, as arguments.  See art/README.md for where the program
draws its own texts.
"""

import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tools", "layout"))
import kvlayout  # noqa: E402
from kvart import (binary_rrect, blur, clean, co, drawn_at, drawing_scale,  # noqa: E402
                   dsize, ellipse, font, hgrad, line_mask, mix, mul, new, noise_streaks,
                   apply_noise, paint, plane, polygon, px, ramp, rgba, rows_mask, rrect,
                   save_bmp, save_ico, save_opaque_png, save_png, scale, shift, sub, text_mask, text_width,
                   vgrad)
from palette import (AXIS, BAR_STOPS, CYAN, CYAN_GLOW, EDGE, FOCUS, HOVER,  # noqa: E402,F401
                     RED, TEAL)

# ====================================================================== parts

def bevel_frame(img, w, h, r):
    """Dark outline on the binary edge, then a lit bevel inside it."""
    outer = rrect(w, h, (0, 0, w, h), r)
    in1 = rrect(w, h, (1, 1, w - 1, h - 1), r - 1)
    in2 = rrect(w, h, (2, 2, w - 2, h - 2), r - 2)
    in3 = rrect(w, h, (3, 3, w - 3, h - 3), r - 3)
    # the outline: everything of the shape outside in1 (binary edge included)
    full = plane(w, h, 255)
    paint(img, sub(full, in1), EDGE)
    bevel = vgrad(w, h, [(0, (132, 139, 148)), (40, (92, 97, 105)),
                         (h - 40, (52, 55, 60)), (h, (36, 38, 42))])
    paint(img, sub(in1, in2), bevel)
    paint(img, sub(in2, in3), (0, 0, 0, 70))


def recess(img, box, r, fill_stops, lip=1.0, shadow=150):
    """A recessed well: lip dark above / light below, fill, inner shadow."""
    w, h = dsize(img)
    x0, y0, x1, y1 = box
    lipm = rrect(w, h, (x0 - 1, y0 - 1, x1 + 1, y1 + 1), r + 1)
    lipg = vgrad(w, h, [(y0 - 1, (8, 9, 11)), (y0 + (y1 - y0) * 0.5, (30, 32, 36)),
                        (y1 + 1, (92, 98, 107))])
    paint(img, lipm, lipg, lip)
    well = rrect(w, h, box, r)
    paint(img, well, vgrad(w, h, fill_stops))
    inv = Image.eval(well, lambda v: 255 - v)
    sh = mul(blur(shift(inv, 0, 2), 2.0), well)
    paint(img, sh, (0, 0, 0, shadow))


def emblem(s):
    """The K.Velta emblem: a small instrument tile with three bars standing
    on the bar colour scale, and the average line; s x s pixels, drawn for
    that size whatever the drawing scale."""
    with drawn_at(1):
        return emblem_at_size(s)


def emblem_at_size(s):
    u = s / 32.0
    e = max(1.0, 0.4 * u)            # outline width in pixels
    img = new(s, s)
    tile = rrect(s, s, (0.5 * u, 0.5 * u, 31.5 * u, 31.5 * u), 6.5 * u)
    paint(img, tile, EDGE)
    face = rrect(s, s, (0.5 * u + e, 0.5 * u + e, 31.5 * u - e, 31.5 * u - e), 6.5 * u - e)
    paint(img, face, vgrad(s, s, [(0, (104, 110, 120)), (s * 0.5, (62, 66, 73)), (s, (34, 36, 41))]))
    if s >= 32:
        inner = rrect(s, s, (0.5 * u + 2 * e, 0.5 * u + 2 * e, 31.5 * u - 2 * e, 31.5 * u - 2 * e),
                      6.5 * u - 2 * e)
        paint(img, sub(face, inner), (255, 255, 255), 0.18)
    sx0, sy0, sx1, sy1 = 5 * u, 5 * u, 27 * u, 27 * u
    scr = rrect(s, s, (sx0 - e, sy0 - e, sx1 + e, sy1 + e), 2.5 * u + e)
    paint(img, scr, vgrad(s, s, [(sy0, (8, 9, 11)), (sy1, (120, 126, 136))]))
    scr = rrect(s, s, (sx0, sy0, sx1, sy1), 2.5 * u)
    paint(img, scr, vgrad(s, s, [(sy0, (6, 8, 10)), (sy1, (18, 21, 26))]))
    base, topmost = 24.5 * u, 7.5 * u

    def y_of(level):
        return base - level / 184.0 * (base - topmost)
    scale_img = vgrad(s, s, [(y_of(l), ramp(BAR_STOPS, l)) for l in range(184, -1, -8)])
    ay = y_of(97)
    lw = max(1.0, 0.9 * u)
    paint(img, blur(rrect(s, s, (6.5 * u, ay - lw / 2, 25.5 * u, ay + lw / 2), 0), max(0.6, 0.6 * u)),
          TEAL, 0.6)
    paint(img, rrect(s, s, (6.5 * u, ay - lw / 2, 25.5 * u, ay + lw / 2), 0), TEAL, 0.9)
    for (bx0, bx1, lvl) in ((8, 12, 52), (14, 18, 112), (20, 24, 176)):
        top = y_of(lvl)
        m = rrect(s, s, (bx0 * u, top, bx1 * u, base), 0)
        if s >= 128:                  # LED segments like the real bars
            gaps = Image.new("L", (s, s), 0)
            d = ImageDraw.Draw(gaps)
            step = int(round(u))
            y = int(base) - step
            while y > top + step:
                d.rectangle([0, y, s, y + max(1, step // 4) - 1], fill=255)
                y -= step
            m_seg = sub(m, scale(gaps, 0.45))
        else:
            m_seg = m
        paint(img, m_seg, scale_img)
        capm = rrect(s, s, (bx0 * u, top, bx1 * u, top + max(1.0, 1.4 * u)), 0)
        paint(img, capm, (255, 255, 255), 0.85)
    return img


def screen_glow(img, box):
    """A faint cool sheen near the top of a screen."""
    w, h = dsize(img)
    x0, y0, x1, y1 = box
    m = ellipse(w, h, (x0 + (x1 - x0) * 0.1, y0 - 60, x1 - (x1 - x0) * 0.1, y0 + 70))
    m = mul(blur(m, 30), rrect(w, h, box, 6))
    paint(img, m, (60, 150, 170), 0.10)


def main_background(L, lay):
    W, H = lay["width"], L["main"]["height"]
    img = new(W, H)
    body = vgrad(W, H, [(0, (64, 68, 75)), (69, (42, 45, 50)), (70, (33, 35, 39)),
                        (H, (24, 26, 29))])
    img.alpha_composite(body)
    # brushed header band
    band = rows_mask(W, H, 0, 70)
    img = apply_noise(img, noise_streaks(W, H, 1701 + W, 5), band)
    # fine sheen line under the header
    paint(img, rrect(W, H, (0, 69, W, 70), 0), (84, 89, 97))

    # the chart screen
    scr = (9, 72, W - 9, 323)
    recess(img, scr, 6, [(72, (20, 23, 28)), (200, (15, 17, 21)), (323, (11, 13, 16))])
    screen_glow(img, scr)

    # mode tray: one pill per mode, radio circle and caption inside
    pills = ((W - 428, W - 205), (W - 186, W - 28))
    for (x0, x1) in pills:
        recess(img, (x0, 44, x1, 66), 11,
               [(44, (14, 16, 19)), (66, (22, 25, 29))], lip=0.9, shadow=120)
    # A pill that begins left of the window (the small layout's, under a radio button
    # standing partly outside) is a slot through the window's left edge: its well and
    # lips run out of the window, where the frame would otherwise cut it off.
    slot_end = L["corner_radius"] // 2
    slot_rows = (43, 68)
    open_slot = pills[0][0] < 0 and img.crop((0, px(slot_rows[0]), px(slot_end),
                                               px(slot_rows[1])))

    # emblem and a machined groove across the header
    img.alpha_composite(emblem(px(28)), (px(14), px(13)))
    gx0, gx1 = 54, W - 64
    fade = hgrad(W, H, [(gx0, (0, 0, 0, 0)), (gx0 + 40, (0, 0, 0, 255)),
                        (gx1 - 40, (0, 0, 0, 255)), (gx1, (0, 0, 0, 0))])
    g1 = rrect(W, H, (gx0, 26, gx1, 27), 0)
    g2 = rrect(W, H, (gx0, 27, gx1, 28), 0)
    ga = fade.getchannel("A")
    paint(img, mul(g1, ga), (14, 15, 17), 0.9)
    paint(img, mul(g2, ga), (110, 116, 125), 0.55)

    # vent slots in the bottom bezel, right
    for i in range(6):
        x = W - 30 - i * 9
        paint(img, rrect(W, H, (x, 331, x + 4, 338), 2), (10, 11, 13), 0.9)
        paint(img, rrect(W, H, (x, 337, x + 4, 339), 1), (90, 95, 103), 0.35)
    # a status dot in the bottom bezel, left
    paint(img, blur(ellipse(W, H, (18, 331, 25, 338)), 2), TEAL, 0.35)
    paint(img, ellipse(W, H, (19, 332, 24, 337)), (60, 200, 175))

    bevel_frame(img, W, H, L["corner_radius"])
    if open_slot:
        img.paste(open_slot, (0, px(slot_rows[0])))
    return keyed(L, img, W, H)


def keyed(L, img, w, h):
    key = tuple(L["key_colour"])
    mask = binary_rrect(w, h, L["corner_radius"])
    rgb = img.convert("RGB")
    keyimg = Image.new("RGB", img.size, key)
    # The mask is binary: a pixel is the key or the art, never a blend of both, so the
    # outline the key cuts is hard at every scale.
    out = Image.composite(rgb, keyimg, mask)
    # never let the art itself hit the key colour
    pixels = out.load()
    mpx = mask.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            if mpx[x, y] and pixels[x, y] == key:
                pixels[x, y] = (254, 0, 254)
    return out


def dialog_background(L):
    W, H = L["dialog"]["size"]
    img = new(W, H)
    img.alpha_composite(vgrad(W, H, [(0, (60, 64, 71)), (H, (30, 32, 36))]))
    img = apply_noise(img, noise_streaks(W, H, 414, 5))
    # engraved rule under the title, with a red glow at its start
    x0, x1 = 150, W - 16
    paint(img, rrect(W, H, (x0, 44, x1, 45), 0), (14, 15, 17), 0.9)
    paint(img, rrect(W, H, (x0, 45, x1, 46), 0), (108, 114, 122), 0.5)
    red = hgrad(W, H, [(x0, RED + (220,)), (x0 + 90, RED + (0,))])
    paint(img, mul(rrect(W, H, (x0 + 4, 44, x0 + 120, 45), 0), plane(W, H, 255)), red)
    paint(img, blur(rrect(W, H, (x0 + 4, 43, x0 + 70, 46), 0), 2.5), RED, 0.35)
    bevel_frame(img, W, H, L["corner_radius"])
    return keyed(L, img, W, H)


def body_columns(bar):
    """The opaque body's columns at the drawing scale, first to last + 1."""
    c0, c1 = bar["body"]
    return px(c0), px(c1 + 1)


def bar_picture(L, bar):
    w, bar_h = bar["width"], L["bar"]["height"]
    s = drawing_scale()
    img = new(w, bar_h)
    pixels = img.load()
    rows = img.size[1]
    c0, c1 = body_columns(bar)
    n = c1 - c0
    # LED segments: one dark row in every four at 96 DPI, a period of 4 s rows (a whole
    # number at every scale) with its last s rows dark.
    period, dark_from = int(round(4 * s)), 3 * s
    for col in range(c0, c1):
        t = (col - c0 + 0.5) / n
        shade = 0.55 + 0.45 * math.sin(math.pi * t) ** 0.55
        specular = 0.42 * math.exp(-((t - 0.33) / 0.13) ** 2)
        for row in range(rows):
            lvl = rows - 1 - row
            # The colour scale by level in 96-DPI pixels, as the program's level table.
            r, g, b = ramp(BAR_STOPS, (lvl + 0.5) / s if s != 1 else lvl + 0.5)
            seg = 0.62 if lvl % period >= dark_from else 1.0
            out = []
            for v in (r, g, b):
                v = v * shade + (255 - v * shade) * specular
                out.append(int(max(0, min(255, round(v * seg)))))
            pixels[col, row] = tuple(out) + (255,)
    return img


def cap_alpha(alphas, row):
    """The highlight's fall-off at a row of the drawing scale: the 96-DPI rows' alphas
    joined by straight lines through their centres."""
    s = drawing_scale()
    if s == 1:
        return alphas[row]
    at = min(max((row + 0.5) / s - 0.5, 0.0), len(alphas) - 1.0)
    i = min(int(at), len(alphas) - 2)
    return alphas[i] + (alphas[i + 1] - alphas[i]) * (at - i)


def cap_picture(L, bar):
    w, cap_h = bar["width"], L["bar"]["cap_height"]
    img = new(w, cap_h)
    pixels = img.load()
    alphas = [250, 200, 140, 96, 64, 42, 26, 15, 7, 3]
    c0, c1 = body_columns(bar)
    n = c1 - c0
    for col in range(c0, c1):
        t = (col - c0 + 0.5) / n
        e = 0.72 + 0.28 * math.sin(math.pi * t)
        for row in range(img.size[1]):
            pixels[col, row] = (255, 255, 255, int(round(cap_alpha(alphas, row) * e)))
    return img


def close_picture(L, state):
    """state: "n" raised, "d" pressed, "o" under the mouse, "f" with the keyboard's focus
    (the lit cross of "o" inside the focus ring)."""
    s = L["main"]["close"]["size"]
    img = new(s, s)
    sock = ellipse(s, s, (0, 0, s, s))
    paint(img, sock, vgrad(s, s, [(0, (6, 7, 9)), (s, (100, 106, 115))]))
    face = ellipse(s, s, (1.2, 1.2, s - 1.2, s - 1.2))
    if state == "d":
        paint(img, face, vgrad(s, s, [(0, (20, 22, 25)), (s, (44, 47, 52))]))
    else:
        top = (74, 79, 87) if state in ("o", "f") else (66, 70, 78)
        paint(img, face, vgrad(s, s, [(0, top), (s, (32, 34, 38))]))
        hl = sub(face, ellipse(s, s, (1.2, 2.2, s - 1.2, s - 0.2)))
        paint(img, hl, (255, 255, 255), 0.22)
    o = 1 if state == "d" else 0
    a, b = 8.2 + o, 15.8 + o
    x = line_mask(s, s, [(a, a), (b, b)], 2.1)
    x2 = line_mask(s, s, [(b, a), (a, b)], 2.1)
    xm = max_mask(x, x2)
    if state in ("o", "f"):
        paint(img, mul(blur(xm, 2.2), face), (255, 70, 60), 0.9)
        paint(img, xm, (255, 128, 116))
    elif state == "d":
        paint(img, xm, (214, 78, 68))
    else:
        paint(img, shift(xm, 0, 1), (0, 0, 0), 0.5)
        paint(img, xm, (178, 186, 195))
    if state == "f":
        focus_ring(img, (0, 0, s, s), 1.8)
    return img


def focus_ring(img, box, width):
    """The keyboard's focus: a lit ring in the accent colour just inside the circle box,
    glowing inward and out into whatever margin the picture has."""
    w, h = dsize(img)
    x0, y0, x1, y1 = box
    outer = ellipse(w, h, box)
    ring = sub(outer, ellipse(w, h, (x0 + width, y0 + width, x1 - width, y1 - width)))
    paint(img, blur(ring, 1.3), FOCUS, 0.9)
    paint(img, ring, FOCUS)
    # a thin bright core, so the ring reads as light, not as paint
    core = sub(ellipse(w, h, (x0 + width * 0.35, y0 + width * 0.35,
                              x1 - width * 0.35, y1 - width * 0.35)),
               ellipse(w, h, (x0 + width * 0.65, y0 + width * 0.65,
                              x1 - width * 0.65, y1 - width * 0.65)))
    paint(img, core, (220, 255, 246), 0.8)


def max_mask(a, b):
    return ImageChops.lighter(a, b)


def radio_picture(L, checked, hover, focus=False):
    """focus: with the keyboard's focus, a lit ring round the socket and a pointer in the
    free columns left of it; the checked dot as bright as under the mouse."""
    radio = L["main"]["mode"]["radio"]
    w, h = radio["size"]
    img = new(w, h)
    x0, y0, x1, y1 = radio["circle"]
    sock = ellipse(w, h, (x0 - 0.6, y0 - 0.6, x1 + 0.6, y1 + 0.6))
    paint(img, sock, vgrad(w, h, [(y0, (4, 5, 7)), (y1, (98, 104, 113))]))
    well = ellipse(w, h, (x0 + 0.6, y0 + 0.6, x1 - 0.6, y1 - 0.6))
    paint(img, well, vgrad(w, h, [(y0, (8, 10, 12)), (y1, (24, 27, 31))]))
    ring = sub(well, ellipse(w, h, (x0 + 1.8, y0 + 1.8, x1 - 1.8, y1 - 1.8)))
    if focus:
        cy = (y0 + y1) / 2.0
        pointer = polygon(w, h, [(x0 - 6.6, cy - 4.2), (x0 - 2.4, cy), (x0 - 6.6, cy + 4.2)])
        paint(img, blur(pointer, 1.0), FOCUS, 0.7)
        paint(img, pointer, FOCUS)
        focus_ring(img, (x0 - 0.6, y0 - 0.6, x1 + 0.6, y1 + 0.6), 2.2)
    elif hover:
        paint(img, blur(ring, 1.2), HOVER, 0.55)
        paint(img, ring, HOVER, 0.85)
    elif checked:
        paint(img, ring, (44, 120, 150), 0.7)
    else:
        paint(img, ring, (92, 100, 110), 0.55)
    lit = hover or focus
    if checked:
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        rd = 3.4
        dot = ellipse(w, h, (cx - rd, cy - rd, cx + rd, cy + rd))
        paint(img, mul(blur(dot, 2.0 if lit else 1.6), well), CYAN_GLOW,
              1.0 if lit else 0.9)
        paint(img, dot, CYAN)
        core = ellipse(w, h, (cx - 1.6, cy - 2.0, cx + 1.0, cy + 0.4))
        paint(img, blur(core, 0.6), (255, 255, 255), 0.8 if lit else 0.6)
    return img


def ok_picture(L, state):
    w, h = L["dialog"]["ok"]["size"]
    img = new(w, h)
    outer = rrect(w, h, (0, 0, w, h), 7)
    paint(img, outer, vgrad(w, h, [(0, (8, 9, 11)), (h, (26, 28, 31))]))
    face = rrect(w, h, (1, 1, w - 1, h - 1), 6)
    if state == "n":
        paint(img, face, vgrad(w, h, [(0, (84, 89, 98)), (h * 0.5, (60, 64, 71)), (h, (44, 47, 52))]))
    elif state == "o":
        paint(img, face, vgrad(w, h, [(0, (90, 96, 106)), (h * 0.5, (64, 69, 77)), (h, (46, 50, 56))]))
    elif state == "d":
        paint(img, face, vgrad(w, h, [(0, (26, 28, 31)), (h, (50, 54, 60))]))
        inv = Image.eval(face, lambda v: 255 - v)
        paint(img, mul(blur(shift(inv, 0, 2), 2), face), (0, 0, 0), 0.7)
    else:  # disabled
        paint(img, face, vgrad(w, h, [(0, (50, 52, 56)), (h, (40, 42, 45))]))
    if state in ("n", "o"):
        hl = sub(face, rrect(w, h, (1, 2, w - 1, h), 6))
        paint(img, hl, (255, 255, 255), 0.30)
    if state == "o":
        ring = sub(face, rrect(w, h, (2.2, 2.2, w - 2.2, h - 2.2), 5))
        paint(img, mul(blur(ring, 2.0), face), HOVER, 0.8)
        paint(img, ring, HOVER, 0.75)
    return img


def warning_picture(L):
    w, h = L["dialog"]["picture"]["size"]
    img = new(w, h)
    recess(img, (1, 1, w - 1, h - 1), 8,
           [(0, (16, 12, 14)), (h * 0.55, (20, 14, 16)), (h, (12, 12, 14))], shadow=170)
    well = rrect(w, h, (1, 1, w - 1, h - 1), 8)
    # faint scan lines
    sl = plane(w, h)
    d = ImageDraw.Draw(sl)
    for y in range(2, h, 3):
        d.rectangle([0, px(y), sl.size[0], px(y + 1) - 1], fill=255)
    paint(img, mul(sl, well), (0, 0, 0), 0.22)
    # red bloom behind the sign
    paint(img, mul(blur(ellipse(w, h, (14, 30, w - 14, 118)), 16), well), RED, 0.22)
    cx, top, bot, half = w / 2.0, 34, 104, 41
    pts = [(cx, top), (cx + half, bot), (cx - half, bot)]
    fill = polygon(w, h, pts)
    outline = line_mask(w, h, pts + [pts[0]], 5.0)
    shape = max_mask(fill, outline)
    paint(img, blur(outline, 5), RED, 0.75)
    paint(img, shape, vgrad(w, h, [(top, (158, 30, 28)), (bot, (84, 12, 14))]))
    paint(img, outline, vgrad(w, h, [(top, (255, 92, 80)), (bot, (214, 34, 32))]))
    bar = rrect(w, h, (cx - 3.5, 54, cx + 3.5, 85), 3.5)
    dot = ellipse(w, h, (cx - 4, 89, cx + 4, 97))
    ex = max_mask(bar, dot)
    paint(img, shift(ex, 0, 1), (40, 0, 0), 0.8)
    paint(img, ex, vgrad(w, h, [(54, (255, 246, 238)), (97, (255, 206, 196))]))
    # status strip
    paint(img, blur(rrect(w, h, (34, 126, 82, 129), 1.5), 2.5), RED, 0.8)
    paint(img, rrect(w, h, (36, 126.5, 80, 128.5), 1), (255, 120, 108))
    return img


def temp_picture():
    w, h = 20, 80
    img = new(w, h)
    cx = 10.0
    tx0, tx1, ty0, ty1 = cx - 4, cx + 4, 8, 66
    bulb = (cx - 7, 60, cx + 7, 74)
    glass = max_mask(rrect(w, h, (tx0, ty0, tx1, ty1), 4), ellipse(w, h, bulb))
    paint(img, glass, (150, 160, 172), 0.9)
    inner_t = rrect(w, h, (tx0 + 1.3, ty0 + 1.3, tx1 - 1.3, ty1), 2.7)
    inner_b = ellipse(w, h, (bulb[0] + 1.3, bulb[1] + 1.3, bulb[2] - 1.3, bulb[3] - 1.3))
    inner = max_mask(inner_t, inner_b)
    paint(img, inner, (12, 14, 17))
    col = vgrad(w, h, [(10, ramp(BAR_STOPS, 184)), (24, ramp(BAR_STOPS, 140)),
                       (38, ramp(BAR_STOPS, 112)), (46, ramp(BAR_STOPS, 97)),
                       (56, ramp(BAR_STOPS, 70)), (72, ramp(BAR_STOPS, 20))])
    merc_t = rrect(w, h, (cx - 1.6, ty0 + 3, cx + 1.6, ty1 + 2), 1.6)
    merc_b = ellipse(w, h, (cx - 4.4, 62.6, cx + 4.4, 71.4))
    merc = max_mask(merc_t, merc_b)
    paint(img, merc, col)
    paint(img, ellipse(w, h, (cx - 3, 63.5, cx - 0.5, 66.5)), (255, 255, 255), 0.5)
    for y in (16, 26, 36, 46):
        paint(img, rrect(w, h, (tx1 + 1.5, y, tx1 + 4.5 + (1 if y == 46 else 0), y + 1), 0),
              TEAL if y == 46 else (150, 160, 172), 0.9)
    return img


def figure_picture(L, lay):
    figure, lines = L["main"]["big_figure"], L["main"]["scale_lines"]
    bar_top = L["bar"]["top"]
    w, h = kvlayout.figure_width(L, lay), figure["height"]
    ox, oy = figure["at"]
    img = new(w, h)
    ax = 2                     # x = 55
    base = figure["baseline"] - oy     # row of the axis baseline
    avg = lines["average_at"][1] - oy
    # zone tints: warm above the average, cool below, fading to the right
    xa = hgrad(w, h, [(ax + 2, (0, 0, 0, 255)), (w - 40, (0, 0, 0, 255)), (w - 4, (0, 0, 0, 0))])
    fadex = xa.getchannel("A")
    warm = vgrad(w, h, [(bar_top - oy, (255, 110, 50, 14)), (avg, (255, 110, 50, 0))])
    cool = vgrad(w, h, [(avg, (50, 120, 255, 0)), (base, (50, 120, 255, 18))])
    zone = rrect(w, h, (ax + 1, bar_top - oy, w, base), 0)
    paint(img, mul(zone, fadex), warm)
    paint(img, mul(zone, fadex), cool)
    # vertical axis with arrowhead
    paint(img, rrect(w, h, (ax, 9, ax + 1, base + 1), 0), AXIS)
    paint(img, rrect(w, h, (ax + 1, 9, ax + 2, base), 0), AXIS, 0.25)
    paint(img, polygon(w, h, [(ax + 0.5 - 3.2, 10), (ax + 0.5, 2.5), (ax + 0.5 + 3.2, 10)]), AXIS)
    # baseline, runs on into phase.png
    paint(img, rrect(w, h, (ax, base, w, base + 1), 0), AXIS)
    paint(img, rrect(w, h, (ax + 1, base + 1, w, base + 2), 0), AXIS, 0.25)
    # ticks at the scale levels
    above, below = (p[1] for p in lines["margin_at"])
    for y, c in ((above, AXIS), (lines["average_at"][1], TEAL), (below, AXIS)):
        paint(img, rrect(w, h, (0, y - oy, ax, y - oy + 1), 0), c)
    return img


def phase_picture(L):
    fnt = font(True, 11)
    spacing = 1.6
    tw = text_width("PHASE", fnt, spacing)
    w, h = int(math.ceil(tw)) + 3, 32
    img = new(w, h)
    base = L["main"]["big_figure"]["baseline"] - L["main"]["phase_picture"]["top"]
    paint(img, rrect(w, h, (0, base, 9, base + 1), 0), AXIS)
    paint(img, rrect(w, h, (0, base + 1, 8, base + 2), 0), AXIS, 0.25)
    paint(img, polygon(w, h, [(7, base + 0.5 - 3.6), (14.5, base + 0.5), (7, base + 0.5 + 3.6)]), AXIS)
    # word mark, on the line of the bar numbers (y 269)
    bb = [v / drawing_scale() for v in fnt.getbbox("P")]
    ty = 19 - 2 - bb[1] + 2
    m = text_mask(w, h, (1, ty), "PHASE", fnt, spacing)
    paint(img, shift(m, 0, 1), (0, 0, 0), 0.6)
    paint(img, m, vgrad(w, h, [(ty + bb[1], (196, 206, 216)), (ty + bb[3], (128, 140, 152))]))
    return img


def avg_line_picture(L, lay):
    w, h = kvlayout.line_width(L, lay), 3
    img = new(w, h)
    fade = hgrad(w, h, [(0, (0, 0, 0, 255)), (w - 30, (0, 0, 0, 255)), (w, (0, 0, 0, 0))]).getchannel("A")
    for row, a in ((0, 235), (1, 80), (2, 24)):
        m = rrect(w, h, (0, row, w, row + 1), 0)
        paint(img, mul(m, fade), TEAL + (a,))
    paint(img, rrect(w, h, (0, 0, 10, 2), 0), TEAL)
    return img


def pm_line_picture(L, lay):
    w, h = kvlayout.line_width(L, lay), 2
    img = new(w, h)
    fade = hgrad(w, h, [(0, (0, 0, 0, 255)), (w - 30, (0, 0, 0, 255)), (w, (0, 0, 0, 0))]).getchannel("A")
    dash = plane(w, h)
    d = ImageDraw.Draw(dash)
    for x in range(0, w, 6):
        d.rectangle([px(x), 0, px(x + 3) - 1, px(1) - 1], fill=255)
        d.rectangle([px(x), px(1), px(x + 3) - 1, px(2) - 1], fill=70)
    paint(img, mul(dash, fade), (104, 150, 150, 200))
    return img


def shadow_picture(L, w, h):
    W, H = kvlayout.shadow_size(L, w, h)
    owner = plane(W, H)
    owner.paste(binary_rrect(w, h, L["corner_radius"]), (0, 0))
    soft = scale(blur(shift(owner, 4, 5), 5.0), 0.55)
    contact = scale(blur(shift(owner, 1, 1), 1.2), 0.35)
    a = ImageChops.add(soft, contact)
    inv = Image.eval(owner, lambda v: 255 - v)
    a = mul(a, inv)                       # nothing over the owner's shape
    # light from the top left: the shadow fades in from the picture's top and
    # left edges, so it never ends in a hard line there
    fade = 14.0
    fx = hgrad(W, H, [(1, (0, 0, 0, 0)), (fade, (0, 0, 0, 255))]).getchannel("A")
    fy = vgrad(W, H, [(1, (0, 0, 0, 0)), (fade, (0, 0, 0, 255))]).getchannel("A")
    a = mul(mul(a, fx), fy)
    img = new(W, H)
    img.putalpha(a)
    return img


# ====================================================================== installer

INSTALLER_WELCOME = (164, 314)  # the wizard's welcome and finish pages (left panel)
INSTALLER_HEADER = (150, 57)    # the header of the inner pages (right end)


def mini_bars(img, x0, base, levels, bar_w=7, gap=4, unit=1.0):
    """Glass bars standing on the baseline, coloured by level like the program's bars,
    each with its highlight cap."""
    w, h = dsize(img)
    top_level = max(levels)
    scale_img = vgrad(w, h, [(base - l * unit, ramp(BAR_STOPS, l))
                             for l in range(int(top_level) + 8, -1, -8)])
    for i, lvl in enumerate(levels):
        x = x0 + i * (bar_w + gap)
        top = base - lvl * unit
        body = rrect(w, h, (x, top, x + bar_w, base), 0)
        gaps = plane(w, h)
        d = ImageDraw.Draw(gaps)
        y = base - 4
        while y > top + 2:
            d.rectangle([px(x), px(int(y)), px(x + bar_w + 1) - 1, px(int(y) + 1) - 1], fill=255)
            y -= 4
        glass = hgrad(w, h, [(x, (0, 0, 0, 120)), (x + bar_w * 0.35, (0, 0, 0, 0)),
                             (x + bar_w, (0, 0, 0, 90))])
        paint(img, sub(body, scale(gaps, 0.4)), scale_img)
        paint(img, body, glass)
        paint(img, rrect(w, h, (x, top, x + bar_w, top + 2), 0), (255, 255, 255), 0.8)


def installer_welcome():
    """The left panel of the installer's welcome and finish pages: the program's chart
    screen standing on end, with the emblem and the word mark above its bars."""
    W, H = INSTALLER_WELCOME
    img = new(W, H)
    img.alpha_composite(vgrad(W, H, [(0, (64, 68, 75)), (H * 0.45, (38, 41, 46)),
                                     (H, (22, 24, 27))]))
    img = apply_noise(img, noise_streaks(W, H, 164, 4))
    scr = (10, 150, W - 10, H - 14)
    recess(img, scr, 6, [(scr[1], (20, 23, 28)), (scr[3], (11, 13, 16))])
    screen_glow(img, scr)
    # emblem, and the word mark under it
    img.alpha_composite(emblem(px(72)), ((px(W) - px(72)) // 2, px(22)))
    fnt = font(True, 20)
    tw = text_width("K.Velta", fnt)
    m = text_mask(W, H, ((W - tw) / 2.0, 104), "K.Velta", fnt)
    paint(img, blur(m, 2.5), CYAN_GLOW, 0.9)
    paint(img, shift(m, 0, 1), (0, 0, 0), 0.6)
    paint(img, m, vgrad(W, H, [(106, (226, 234, 242)), (124, (160, 172, 184))]))
    # bars round the average line, as the program shows them
    base = scr[3] - 22
    unit = 0.62
    levels = [97, 84, 97, 112, 97, 70, 126, 97, 84, 108, 97]
    bar_w, gap = 7, 5
    x0 = (W - (len(levels) * bar_w + (len(levels) - 1) * gap)) // 2
    avg_y = base - 97 * unit
    paint(img, rrect(W, H, (scr[0] + 6, base, scr[2] - 6, base + 1), 0), AXIS, 0.8)
    mini_bars(img, x0, base, levels, bar_w, gap, unit)
    paint(img, blur(rrect(W, H, (scr[0] + 6, avg_y - 1, scr[2] - 6, avg_y + 1), 0), 1.5), TEAL, 0.5)
    paint(img, rrect(W, H, (scr[0] + 6, avg_y - 0.5, scr[2] - 6, avg_y + 0.5), 0), TEAL, 0.9)
    return img.convert("RGB")


def installer_header():
    """The right end of the installer's page header: a strip of the program's header band
    with a few bars and the emblem."""
    W, H = INSTALLER_HEADER
    img = new(W, H)
    img.alpha_composite(vgrad(W, H, [(0, (64, 68, 75)), (H, (34, 36, 40))]))
    img = apply_noise(img, noise_streaks(W, H, 150, 4))
    # fade in from the header's white on the left
    scr = (10, 8, 96, H - 8)
    recess(img, scr, 4, [(scr[1], (20, 23, 28)), (scr[3], (11, 13, 16))])
    base = scr[3] - 5
    unit = 0.2
    levels = [97, 84, 112, 97, 126, 70, 97]
    mini_bars(img, 16, base, levels, 6, 5, unit)
    avg_y = base - 97 * unit
    paint(img, rrect(W, H, (scr[0] + 3, avg_y - 0.5, scr[2] - 3, avg_y + 0.5), 0), TEAL, 0.9)
    img.alpha_composite(emblem(px(36)), (px(W) - px(36) - px(10), (px(H) - px(36)) // 2))
    white = hgrad(W, H, [(0, (255, 255, 255, 255)), (6, (255, 255, 255, 0))])
    img.alpha_composite(white)
    return img.convert("RGB")


# ====================================================================== outputs

# The display scales the program has picture sets for, in percent; 100 is the set above.
SCALES = (100, 125, 150, 175, 200, 250, 300)
# The installer's pictures: the wizard takes the larger ones at 200 % and above.
INSTALLER_SCALES = (100, 200)


def scaled_folder(res, percent):
    """resource/ at 100 %, resource/<percent>/ for the other sets."""
    return res if percent == 100 else os.path.join(res, str(percent))


def render_set(root, L, percent):
    """Every picture the program loads, drawn for one display scale.  At 100 % the
    backgrounds are the 24-bit BMPs the executable embeds; the other sets keep them as
    PNG files beside their other pictures."""
    res = scaled_folder(os.path.join(root, "resource"), percent)
    appres = os.path.join(root, "app", "res")
    for d in (res, appres):
        os.makedirs(d, exist_ok=True)
    main_h = L["main"]["height"]

    def save_background(img, bmp_name):
        if percent == 100:
            save_bmp(img, os.path.join(appres, bmp_name))
        else:
            save_opaque_png(img, os.path.join(res, os.path.splitext(bmp_name)[0] + ".png"))

    for name, lay in L["main"]["layouts"].items():
        save_background(main_background(L, lay), lay["background"])
        save_png(figure_picture(L, lay), os.path.join(res, lay["big_figure"]))
        save_png(avg_line_picture(L, lay), os.path.join(res, lay["average_line"]))
        save_png(pm_line_picture(L, lay), os.path.join(res, lay["margin_line"]))
        save_png(shadow_picture(L, lay["width"], main_h), os.path.join(res, lay["shadow"]))

    save_background(dialog_background(L), "background_warning.bmp")
    save_png(shadow_picture(L, *L["dialog"]["size"]), os.path.join(res, "pop_01_shadow.png"))

    for k, bar in L["bar"]["pictures"].items():
        save_png(bar_picture(L, bar), os.path.join(res, "color_bar%s.png" % k))
        save_png(cap_picture(L, bar), os.path.join(res, "color_bar_top%s.png" % k))

    for st in ("n", "d", "o", "f"):
        save_png(close_picture(L, st), os.path.join(res, "close_%s.png" % st))
    save_png(radio_picture(L, False, False), os.path.join(res, "radio_button_n.png"))
    save_png(radio_picture(L, False, True), os.path.join(res, "radio_button_o.png"))
    save_png(radio_picture(L, False, False, True), os.path.join(res, "radio_button_f.png"))
    save_png(radio_picture(L, True, False), os.path.join(res, "radio_button_chack_n.png"))
    save_png(radio_picture(L, True, True), os.path.join(res, "radio_button_chack_o.png"))
    save_png(radio_picture(L, True, False, True),
             os.path.join(res, "radio_button_chack_f.png"))
    for st, suffix in (("n", "n"), ("d", "d"), ("o", "o"), ("un", "un")):
        save_png(ok_picture(L, st), os.path.join(res, "button01_%s.png" % suffix))
    save_png(warning_picture(L), os.path.join(res, "warning_pic01.png"))
    save_png(temp_picture(), os.path.join(res, "temp_pic.png"))
    save_png(phase_picture(L), os.path.join(res, "phase.png"))


# The icon's pictures: the shell's small icon at 100 to 175 % (16 to 28), the large
# icon and the file views' sizes; each drawn for its size.
ICON_SIZES = (256, 64, 48, 40, 32, 28, 24, 20, 16)


def render_all(root, L):
    for percent in SCALES:
        with drawn_at(percent / 100.0 if percent != 100 else 1):
            render_set(root, L, percent)

    save_ico([emblem(size) for size in ICON_SIZES],
             os.path.join(root, "app", "res", "kvelta.ico"))

    installer = os.path.join(root, "installer")
    os.makedirs(installer, exist_ok=True)
    for percent in INSTALLER_SCALES:
        suffix = "" if percent == 100 else "-%d" % percent
        with drawn_at(percent / 100.0 if percent != 100 else 1):
            save_bmp(installer_welcome(), os.path.join(installer, "welcome%s.bmp" % suffix))
            save_bmp(installer_header(), os.path.join(installer, "header%s.bmp" % suffix))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.stderr.write("usage: render.py REPO_ROOT\n")
        sys.exit(2)
    render_all(sys.argv[1], kvlayout.load())
