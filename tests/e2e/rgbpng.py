"""24-bit pictures as PNG files, with the standard library alone: written with no row
filter, read back when they were written so (the reference pictures of the end-to-end
cases, which a person can open too)."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write(path, width, height, rgb):
    """Writes width x height pixels of 3 bytes (R, G, B), row after row."""
    if len(rgb) != width * height * 3:
        raise ValueError(f"{len(rgb)} bytes are not {width} x {height} pixels")
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(SIGNATURE)
        f.write(_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(_chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(_chunk(b"IEND", b""))


def read(path):
    """(width, height, rgb) of a picture that write() made; ValueError for any other."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    at, header, compressed = len(SIGNATURE), None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    if header is None or header[2:] != (8, 2, 0, 0, 0):
        raise ValueError(f"{path} is not a plain 24-bit picture")
    width, height = header[:2]
    rows = zlib.decompress(compressed)
    stride = width * 3 + 1
    if len(rows) != stride * height or any(rows[y * stride] for y in range(height)):
        raise ValueError(f"{path} holds rows this reader does not take")
    return width, height, b"".join(rows[y * stride + 1:(y + 1) * stride] for y in range(height))
