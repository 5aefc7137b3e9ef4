#!/usr/bin/python3
"""Writes the fuzzer's seed corpus: one small PNG of each kind the reader meets, written by
Pillow so that the seeds do not come from our own encoder, and an interlaced 16-bit one, which
Pillow cannot write, made here by hand."""

import os
import struct
import zlib

from PIL import Image

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def gradient(mode, size, value):
    image = Image.new(mode, size)
    image.putdata([value(x, y) for y in range(size[1]) for x in range(size[0])])
    return image


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data)))


def interlaced_rgba16(path, width, height):
    """Adam7 passes, each row behind filter byte 0, samples of two bytes."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
              (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        if x0 >= width or y0 >= height:
            continue
        for y in range(y0, height, dy):
            raw += b"\0" + b"".join(struct.pack(">4H", 3000 * x, 5000 * y, 77, 3000 * (x + y))
                                    for x in range(x0, width, dx))
    header = struct.pack(">IIBBBBB", width, height, 16, 6, 0, 0, 1)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "grey-1bit.png": (gradient("1", (9, 5), lambda x, y: (x + y) % 2), {}),
        "grey-8bit.png": (gradient("L", (7, 4), lambda x, y: 30 * x + y), {}),
        "grey-16bit.png": (gradient("I;16", (5, 3), lambda x, y: 9000 * x + y), {}),
        "grey-alpha.png": (gradient("LA", (6, 3), lambda x, y: (40 * x, 80 * y)), {}),
        "rgb.png": (gradient("RGB", (8, 6), lambda x, y: (30 * x, 40 * y, 7)), {}),
        "rgba.png": (gradient("RGBA", (8, 6), lambda x, y: (30 * x, 40 * y, 7, 50 * y)), {}),
        "rgb-transparent-colour.png": (gradient("RGB", (4, 4), lambda x, y: (x, 0, 0)),
                                       {"transparency": (1, 0, 0)}),
    }
    palette = gradient("P", (6, 4), lambda x, y: (x + y) % 4)
    palette.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    seeds["palette.png"] = (palette, {})
    seeds["palette-transparency.png"] = (palette, {"transparency": bytes([0, 128, 255, 64])})
    for name, (image, options) in seeds.items():
        image.save(os.path.join(HERE, name), optimize=False, **options)
    interlaced_rgba16(os.path.join(HERE, "rgba-16bit-interlaced.png"), 11, 9)


if __name__ == "__main__":
    main()
