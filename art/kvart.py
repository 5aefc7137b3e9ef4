"""Drawing toolkit for the K.Velta pictures (Pillow only, deterministic).

Everything is drawn from code: shapes are rendered supersampled and reduced
with a box filter, gradients are built from colour stops, and the little
texture there is comes from a seeded Mersenne Twister (stable across Python
versions), so a re-run gives the same pixels.

Every size, place, radius and font size a picture function passes is in pixels at
96 DPI.  Inside `drawn_at(s)` the toolkit draws the same picture for a display scale
s (1.25 for 125 %): images are round(v * s) pixels in size, shapes, gradients, blurs,
shifts and fonts are laid out at s times their places, and textures are drawn at the
new resolution, so nothing is resampled.  At s = 1 every function is exactly the
plain drawing it always was.

    with drawn_at(1.5):
        img = new(24, 24)            # 36 x 36 pixels
        paint(img, ellipse(24, 24, (0, 0, 24, 24)), (90, 95, 103))
"""

import contextlib
import math
import random
import struct
import io

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4                      # supersampling factor for anti-aliased shapes
KEY = (255, 0, 255)         # colour key of the shaped windows

FONT_DIR = "/usr/share/fonts/truetype/liberation/"

_scale = 1                  # device pixels per design pixel (see drawn_at)


@contextlib.contextmanager
def drawn_at(s):
    """Everything drawn inside is drawn for the display scale s."""
    global _scale
    saved = _scale
    _scale = s
    try:
        yield
    finally:
        _scale = saved


def drawing_scale():
    return _scale


def px(v):
    """A design length or place as whole pixels at the drawing scale: round(v * s),
    halves away from zero, as the program scales its layout."""
    if _scale == 1:
        return v
    m = int(math.floor(abs(v) * _scale + 0.5))
    return m if v >= 0 else -m


def co(v):
    """A design coordinate (may be fractional) at the drawing scale."""
    return v if _scale == 1 else v * _scale


def dsize(img):
    """The design size of an image drawn at the drawing scale."""
    w, h = img.size
    return (w, h) if _scale == 1 else (w / _scale, h / _scale)


def font(bold, size):
    name = "LiberationSans-Bold.ttf" if bold else "LiberationSans-Regular.ttf"
    return ImageFont.truetype(FONT_DIR + name, px(size))


# ---------------------------------------------------------------- colours

def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c1, c2))


def ramp(stops, x):
    """Piecewise linear colour ramp; stops = [(pos, colour), ...] sorted."""
    if x <= stops[0][0]:
        return tuple(stops[0][1])
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if x <= p1:
            t = (x - p0) / float(p1 - p0) if p1 != p0 else 0.0
            return mix(c0, c1, t)
    return tuple(stops[-1][1])


def rgba(c, a=255):
    c = tuple(c)
    return c if len(c) == 4 else c + (a,)


# ---------------------------------------------------------------- masks

def _big(w, h):
    return Image.new("L", (px(w) * SS, px(h) * SS), 0)


def _down(big, w, h):
    return big.resize((px(w), px(h)), Image.BOX)


def plane(w, h, value=0):
    """An L mask of one value."""
    return Image.new("L", (px(w), px(h)), value)


def rows_mask(w, h, y0, y1, value=255):
    """An L mask whose rows y0 to y1 (exclusive) are `value` across the whole width."""
    m = plane(w, h)
    ImageDraw.Draw(m).rectangle([0, px(y0), m.size[0], px(y1) - 1], fill=value)
    return m


def rrect(w, h, box, r, fill=255):
    """Anti-aliased rounded rectangle mask. box = (x0, y0, x1, y1) in pixel
    edge coordinates (x1, y1 exclusive), may be fractional."""
    big = _big(w, h)
    d = ImageDraw.Draw(big)
    x0, y0, x1, y1 = [co(v) * SS for v in box]
    rr = max(0, co(r) * SS)
    d.rounded_rectangle([x0, y0, x1 - 1, y1 - 1], radius=rr, fill=fill)
    return _down(big, w, h)


def ellipse(w, h, box, fill=255):
    big = _big(w, h)
    d = ImageDraw.Draw(big)
    x0, y0, x1, y1 = [co(v) * SS for v in box]
    d.ellipse([x0, y0, x1 - 1, y1 - 1], fill=fill)
    return _down(big, w, h)


def polygon(w, h, pts, fill=255):
    big = _big(w, h)
    d = ImageDraw.Draw(big)
    d.polygon([(co(x) * SS, co(y) * SS) for x, y in pts], fill=fill)
    return _down(big, w, h)


def line_mask(w, h, pts, width):
    """Thick poly-line with round joins and caps."""
    big = _big(w, h)
    d = ImageDraw.Draw(big)
    sp = [(co(x) * SS, co(y) * SS) for x, y in pts]
    d.line(sp, fill=255, width=int(round(co(width) * SS)), joint="curve")
    r = co(width) * SS / 2.0
    for x, y in (sp[0], sp[-1]):
        d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return _down(big, w, h)


def text_mask(w, h, xy, text, fnt, spacing=0.0):
    """Text mask at 1x (hinted glyphs), optional extra letter spacing.  The font is
    one of `font`, already at the drawing scale."""
    m = plane(w, h)
    d = ImageDraw.Draw(m)
    x, y = co(xy[0]), co(xy[1])
    spacing = co(spacing)
    if spacing == 0:
        d.text((x, y), text, font=fnt, fill=255)
    else:
        for ch in text:
            d.text((x, y), ch, font=fnt, fill=255)
            x += fnt.getlength(ch) + spacing
    return m


def text_width(text, fnt, spacing=0.0):
    """In design pixels, like every other measure a picture function handles."""
    if spacing == 0:
        device = fnt.getlength(text)
    else:
        device = sum(fnt.getlength(ch) for ch in text) + co(spacing) * (len(text) - 1)
    return device if _scale == 1 else device / _scale


def sub(a, b):
    return ImageChops.subtract(a, b)


def mul(a, b):
    return ImageChops.multiply(a, b)


def scale(m, f):
    return m.point(lambda v: int(round(v * f)))


def blur(m, r):
    return m.filter(ImageFilter.GaussianBlur(co(r)))


def shift(m, dx, dy):
    out = Image.new(m.mode, m.size, 0)
    out.paste(m, (px(dx), px(dy)))
    return out


def binary_rrect(w, h, r):
    """1-bit-like L mask (0/255) of a rounded rectangle covering the whole
    w x h area: a pixel is inside when its centre lies inside the shape."""
    w, h, r, n = px(w), px(h), co(r), int(math.ceil(co(r)))
    m = Image.new("L", (w, h), 255)
    pixels = m.load()
    for y in range(n):
        for x in range(n):
            dx = r - (x + 0.5)
            dy = r - (y + 0.5)
            if dx * dx + dy * dy > r * r:
                for (xx, yy) in ((x, y), (w - 1 - x, y), (x, h - 1 - y), (w - 1 - x, h - 1 - y)):
                    pixels[xx, yy] = 0
    return m


# ---------------------------------------------------------------- fills

def vgrad(w, h, stops, y0=0, y1=None):
    """RGBA image, vertical ramp: stops positions are pixel rows (absolute)."""
    col = Image.new("RGBA", (1, px(h)))
    pixels = col.load()
    for y in range(px(h)):
        pixels[0, y] = rgba(ramp(stops, (y + 0.5) / _scale if _scale != 1 else y + 0.5))
    return col.resize((px(w), px(h)), Image.NEAREST)


def hgrad(w, h, stops):
    row = Image.new("RGBA", (px(w), 1))
    pixels = row.load()
    for x in range(px(w)):
        pixels[x, 0] = rgba(ramp(stops, (x + 0.5) / _scale if _scale != 1 else x + 0.5))
    return row.resize((px(w), px(h)), Image.NEAREST)


def paint(base, mask, fill, opacity=1.0, at=(0, 0)):
    """alpha-composite `fill` (colour or RGBA image the size of mask) through
    `mask` onto `base` at `at`."""
    if isinstance(fill, Image.Image):
        src = fill.copy()
        a = mul(src.getchannel("A"), mask)
    else:
        c = rgba(fill)
        src = Image.new("RGBA", mask.size, c[:3] + (255,))
        a = scale(mask, c[3] / 255.0) if c[3] != 255 else mask
    if opacity != 1.0:
        a = scale(a, opacity)
    src.putalpha(a)
    base.alpha_composite(src, (px(at[0]), px(at[1])))


def new(w, h):
    return Image.new("RGBA", (px(w), px(h)), (0, 0, 0, 0))


def clean(img):
    """Straight-alpha picture with fully transparent pixels as (0,0,0,0)."""
    img = img.convert("RGBA")
    a = img.getchannel("A")
    zero = a.point(lambda v: 255 if v == 0 else 0)
    img.paste((0, 0, 0, 0), (0, 0), zero)
    return img


def noise_streaks(w, h, seed, amp, step=24):
    """L image around 128: horizontal brushed streaks."""
    rng = random.Random(seed)
    w, h = px(w), px(h)
    sw = max(2, w // px(step) + 2)
    small = Image.new("L", (sw, h))
    pixels = small.load()
    for y in range(h):
        for x in range(sw):
            pixels[x, y] = int(128 + amp * (rng.random() * 2 - 1))
    return small.resize((w, h), Image.BICUBIC)


def apply_noise(img, noise, mask=None):
    """Lighten/darken img (RGBA) by an L noise image centred on 128."""
    pos = noise.point(lambda v: max(0, v - 128))
    neg = noise.point(lambda v: max(0, 128 - v))
    rgb = img.convert("RGB")
    pos3 = Image.merge("RGB", (pos, pos, pos))
    neg3 = Image.merge("RGB", (neg, neg, neg))
    out = ImageChops.subtract(ImageChops.add(rgb, pos3), neg3)
    if mask is not None:
        out = Image.composite(out, rgb, mask)
    out = out.convert("RGBA")
    out.putalpha(img.getchannel("A"))
    return out


# ---------------------------------------------------------------- saving

def save_png(img, path):
    img = clean(img)
    # No pnginfo, no dpi: Pillow then writes only IHDR, IDAT and IEND.
    img.save(path, "PNG", optimize=False, compress_level=9)


def save_opaque_png(img, path):
    """A picture without transparency (a window background) as 24-bit PNG."""
    img.convert("RGB").save(path, "PNG", optimize=False, compress_level=9)


def save_bmp(img, path):
    img.convert("RGB").save(path, "BMP")


def _ico_dib(img):
    w, h = img.size
    hdr = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = img.load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, a = pixels[x, y]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_stride = ((w + 31) // 32) * 4
    mrows = []
    for y in range(h - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(w):
            if pixels[x, y][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mrows.append(bytes(bits))
    return hdr + b"".join(rows) + b"".join(mrows)


def save_ico(images, path):
    """images: RGBA images; 256 px is stored as PNG, smaller ones as DIB."""
    blobs = []
    for img in images:
        img = clean(img)
        if img.size[0] >= 256:
            b = io.BytesIO()
            img.save(b, "PNG", optimize=False, compress_level=9)
            blobs.append(b.getvalue())
        else:
            blobs.append(_ico_dib(img))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for img, blob in zip(images, blobs):
        w, h = img.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(bytes(out))
