"""Look previews: each layout and the dialog as the program will compose
them (background with the scale lines blended in, the decoration images,
buttons, captions and labels at the program's places, bars through the phase
bar's own level table and render steps), with the shadow window on top,
over a neutral desktop backdrop.  Texts are drawn with Liberation Sans, the
metric twin of Arial; the glow of the captions is approximated.  Every place,
size and font height comes from the layout file (tools/layout/kvlayout.py).

Usage: preview.py REPO_ROOT   (after render.py, whose pictures it composes)
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tools", "layout"))
import kvlayout  # noqa: E402
from kvart import blur, font, new, paint, save_png, text_mask, vgrad  # noqa: E402
from palette import CYAN, CYAN_GLOW, RED, TEAL  # noqa: E402


def over32(dst, layer, at, opacity=255):
    """BlendLayerOver32: colour blended, destination alpha kept."""
    dp = dst.load()
    lp = layer.load()
    o = opacity / 255.0
    x0, y0 = at
    for y in range(layer.size[1]):
        for x in range(layer.size[0]):
            xx, yy = x0 + x, y0 + y
            if not (0 <= xx < dst.size[0] and 0 <= yy < dst.size[1]):
                continue
            s = lp[x, y]
            d = dp[xx, yy]
            a = s[3] / 255.0
            c = o * a
            k = 1.0 - a
            dp[xx, yy] = tuple(int(s[i] * c + d[i] * k) for i in range(3)) + (d[3],)


def render_bar(L, bar, cap, v, on):
    """The phase bar's Render(LevelFor(v))."""
    H = bar.size[1]
    level = kvlayout.level_for(L, v, on, H)
    if level < cap.size[1]:
        level = cap.size[1]
    cut = H - level
    pic = bar.copy()
    if not on:
        dim = Image.new("RGBA", bar.size, (0, 0, 0, 180))
        over32(pic, dim, (0, 0))
    if level > cap.size[1]:
        over32(pic, cap, (0, cut))
    if cut > 0:
        ImageDraw.Draw(pic).rectangle([0, 0, bar.size[0] - 1, cut - 1], fill=(0, 0, 0, 0))
    return pic


def glow_text(img, xy, text, fnt, colour, glow, radius, opacity=1.0):
    """GsLabel-like caption: text Radius px in from the label's corner."""
    x, y = xy[0] + radius, xy[1] + radius
    w, h = img.size
    m = text_mask(w, h, (x, y), text, fnt)
    g = m.filter(ImageFilter.MaxFilter(2 * radius + 1))
    g = blur(g, radius * 0.7)
    paint(img, g, glow, opacity)
    paint(img, m, colour)


def plain_text(img, xy, text, fnt, colour):
    w, h = img.size
    paint(img, text_mask(w, h, xy, text, fnt), colour)


def load(root, name):
    return Image.open(os.path.join(root, "resource", name)).convert("RGBA")


def backdrop(w, h):
    img = vgrad(w, h, [(0, (178, 184, 190)), (h, (140, 146, 153))])
    return img


def button_face(root, name, bg, x, y):
    """The buttons' DrawFace: the face over the part of the background under it."""
    face = load(root, name)
    under = bg.crop((x, y, x + face.size[0], y + face.size[1])).convert("RGBA")
    under.alpha_composite(face)
    return under


def main_preview(root, L, name, lay, n, p, values, mode, hover_close=False):
    m_, bar_l = L["main"], L["bar"]
    W, H = lay["width"], m_["height"]
    caption_font = font(True, L["fonts"]["mode_caption"])
    label_font = font(False, L["fonts"]["form"])
    label_bold = font(True, L["fonts"]["form"])
    glow_radius = L["glow"]["mode_caption"]
    bg = Image.open(os.path.join(root, "app", "res", lay["background"])).convert("RGBA")
    # DrawScaleLines: the lines become part of the background
    lines = m_["scale_lines"]
    bg.alpha_composite(load(root, lay["average_line"]), tuple(lines["average_at"]))
    for xy in lines["margin_at"]:
        bg.alpha_composite(load(root, lay["margin_line"]), tuple(xy))
    win = bg.copy()
    cx, cy = lay["close_left"], m_["close"]["top"]
    win.alpha_composite(button_face(root, "close_o.png" if hover_close else "close_n.png",
                                    bg, cx, cy), (cx, cy))
    win.alpha_composite(load(root, lay["big_figure"]), tuple(m_["big_figure"]["at"]))
    win.alpha_composite(load(root, "temp_pic.png"), tuple(m_["temp_picture"]["at"]))
    win.alpha_composite(load(root, "phase.png"),
                        (lay["phase_picture_left"], m_["phase_picture"]["top"]))
    # mode radio buttons and captions
    radios, captions = kvlayout.mode_places(L, W)
    for i, ((rx, ry), (lx, ly), cap) in enumerate(
            zip(radios, captions, ("Surgent Phase Performance Mode", "Power Saving Mode"))):
        sel = (i == 0) == (mode == 1)
        face = "radio_button_chack_n.png" if sel else "radio_button_n.png"
        f = load(root, face)
        part = Image.new("RGBA", f.size, (0, 0, 0, 0))
        # the radio's face is composed over the background under it (clipped)
        for yy in range(f.size[1]):
            for xx in range(f.size[0]):
                if 0 <= rx + xx < W:
                    part.putpixel((xx, yy), bg.getpixel((rx + xx, ry + yy)))
        part.alpha_composite(f)
        crop = part.crop((max(0, -rx), 0, f.size[0], f.size[1]))
        win.alpha_composite(crop, (max(0, rx), ry))
        if sel:
            glow_text(win, (lx, ly), cap, caption_font, CYAN, CYAN_GLOW, glow_radius)
        else:
            glow_text(win, (lx, ly), cap, caption_font, (51, 92, 92), (38, 61, 61), glow_radius)
    # fixed labels of the form resource
    labels = m_["labels"]
    plain_text(win, tuple(labels["avg_symbol"]), "AVG.", label_bold, TEAL)
    plain_text(win, tuple(labels["avg_label"]), "AVG:", label_bold, TEAL)
    plain_text(win, tuple(labels["average_temp"]), "Average Temperature", label_font,
               (207, 207, 207))
    plain_text(win, (lay["phase_title_left"], labels["phase_title_top"]), "(Phase)", label_font,
               (207, 207, 207))
    # bars
    key = "01" if p > 2 else "02"
    bar = load(root, "color_bar%s.png" % key)
    cap = load(root, "color_bar_top%s.png" % key)
    number_x, number_y = bar_l["number_label"]
    for i in range(n):
        x = kvlayout.bar_left(L, i, n, lay["bar_row_right"])
        g = i // p
        v, on = values[g]
        win.alpha_composite(render_bar(L, bar, cap, v, on), (x, bar_l["top"]))
        plain_text(win, (x + number_x, bar_l["top"] + number_y), "%02d" % (i + 1), label_font,
                   (207, 205, 205))
    # keyed window over a desktop, shadow window on top
    keymask = Image.open(os.path.join(root, "app", "res", lay["background"])).convert("RGB")
    kp = keymask.load()
    m = Image.new("L", (W, H), 0)
    mp = m.load()
    key = kp[0, H - 1]
    for yy in range(H):
        for xx in range(W):
            if kp[xx, yy] != key:
                mp[xx, yy] = 255
    ox, oy = 36, 30
    canvas = backdrop(W + 90, H + 76)
    canvas.paste(win, (ox, oy), m)
    canvas.alpha_composite(load(root, lay["shadow"]), (ox, oy))
    save_png(canvas, os.path.join(root, "docs", "previews", name))
    return canvas


def wrap(text, fnt, width):
    lines, cur = [], ""
    for word in text.split():
        t = (cur + " " + word).strip()
        if fnt.getlength(t) <= width:
            cur = t
        else:
            lines.append(cur)
            cur = word
    lines.append(cur)
    return lines


def dialog_preview(root, L):
    d = L["dialog"]
    W, H = d["size"]
    bg = Image.open(os.path.join(root, "app", "res", "background_warning.bmp")).convert("RGBA")
    win = bg.copy()
    dialog_font = L["fonts"]["dialog"]
    plain_text(win, tuple(d["title_at"]), "Warning :", font(True, dialog_font), RED)
    msg = "The utility can not run because K.Velta is disabled in the BIOS setting."
    f12 = font(False, dialog_font)
    (mx, my), message = d["message"]["at"], d["message"]
    for i, line in enumerate(wrap(msg, f12, message["size"][0])):
        plain_text(win, (mx, my + i * message["line_height"]), line, f12, (205, 205, 205))
    win.alpha_composite(load(root, "warning_pic01.png"), tuple(d["picture"]["at"]))
    ok_at, (ok_w, ok_h) = tuple(d["ok"]["at"]), d["ok"]["size"]
    ok = button_face(root, "button01_n.png", bg, *ok_at)
    label_font = font(False, L["fonts"]["form"])
    tw = label_font.getlength("Ok")
    plain_text(ok, ((ok_w - tw) / 2.0, (ok_h - 13) / 2.0), "Ok", label_font, (204, 204, 204))
    win.alpha_composite(ok, ok_at)
    close_at = tuple(d["close_at"])
    win.alpha_composite(button_face(root, "close_n.png", bg, *close_at), close_at)
    key = bg.convert("RGB").getpixel((0, H - 1))
    m = Image.new("L", (W, H), 0)
    rgb = bg.convert("RGB").load()
    mp = m.load()
    for yy in range(H):
        for xx in range(W):
            if rgb[xx, yy] != key:
                mp[xx, yy] = 255
    ox, oy = 36, 30
    canvas = backdrop(W + 90, H + 76)
    canvas.paste(win, (ox, oy), m)
    canvas.alpha_composite(load(root, "pop_01_shadow.png"), (ox, oy))
    save_png(canvas, os.path.join(root, "docs", "previews", "dialog.png"))


def states_preview(root):
    """Every button and radio state, the caps and the small pictures, 3x,
    on a piece of the header they sit on."""
    rows = [["close_n.png", "close_o.png", "close_d.png"],
            ["radio_button_n.png", "radio_button_o.png", "radio_button_chack_n.png",
             "radio_button_chack_o.png"],
            ["button01_n.png", "button01_o.png", "button01_d.png", "button01_un.png"],
            ["color_bar_top01.png", "color_bar_top02.png", "temp_pic.png", "phase.png"]]
    bg = Image.open(os.path.join(root, "app", "res", "background_large.bmp")).convert("RGBA")
    cell_w, cell_h = 200, 100
    sheet = Image.new("RGBA", (cell_w * 4, cell_h * len(rows)), (30, 32, 36, 255))
    for r, names in enumerate(rows):
        for c, nm in enumerate(names):
            src = bg.crop((120 + c * 40, 0, 120 + c * 40 + cell_w // 3, cell_h // 3))
            cell = src.resize((cell_w, cell_h), Image.NEAREST)
            pic = load(root, nm)
            s = 3 if pic.size[0] * 3 <= cell_w and pic.size[1] * 3 <= cell_h else 1
            big = pic.resize((pic.size[0] * s, pic.size[1] * s), Image.NEAREST)
            cell.alpha_composite(big, ((cell_w - big.size[0]) // 2, (cell_h - big.size[1]) // 2))
            sheet.alpha_composite(cell, (c * cell_w, r * cell_h))
    save_png(sheet, os.path.join(root, "docs", "previews", "states.png"))


def icon_preview(root):
    ico = Image.open(os.path.join(root, "app", "res", "kvelta.ico"))
    sheet = vgrad(420, 280, [(0, (200, 204, 210)), (280, (60, 64, 70))])
    x = 10
    for s in (256, 48, 32, 16):
        im = ico.ico.getimage((s, s)).convert("RGBA")
        sheet.alpha_composite(im, (x, 12))
        x += s + 10
    save_png(sheet, os.path.join(root, "docs", "previews", "icon.png"))


def render_previews(root, L):
    os.makedirs(os.path.join(root, "docs", "previews"), exist_ok=True)
    lays = L["main"]["layouts"]
    main_preview(root, L, "layout_large.png", lays["large"], 24, 4,
                 [(1, True), (-2, True), (0, True), (5, True), (-9, True), (16, False)], 1)
    main_preview(root, L, "layout_medium.png", lays["medium"], 16, 2,
                 [(3, True), (-1, True), (0, True), (2, True), (-4, True), (1, True),
                  (-30, True), (24, True)], 0, hover_close=True)
    main_preview(root, L, "layout_small.png", lays["small"], 8, 2,
                 [(0, True), (2, True), (-3, True), (1, False)], 1)
    main_preview(root, L, "layout_large_32.png", lays["large"], 32, 4,
                 [(12, True), (-12, True), (1, True), (-1, True), (50, True), (-50, True),
                  (2, True), (-2, True)], 0)
    dialog_preview(root, L)
    states_preview(root)
    icon_preview(root)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.stderr.write("usage: preview.py REPO_ROOT\n")
        sys.exit(2)
    render_previews(sys.argv[1], kvlayout.load())
