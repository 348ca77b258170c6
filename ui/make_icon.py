#!/usr/bin/env python3
"""Draws the program's icon: a staircase of quantisation steps over a ramp, with a green
lamp, in 32 bits per pixel (RGBA).

Usage: make_icon.py OUT.ico           one Windows icon file with images of 48, 32 and 16 pixels
       make_icon.py --png OUT-PREFIX  OUT-PREFIX16.png ... OUT-PREFIX256.png, at the sizes
                                      of PNG_SIZES, for the desktop's icon theme
"""

import struct
import sys
import zlib

BACKGROUND = (0x2B, 0x4A, 0x6F)   # deep blue tile
RAMP = (0xF2, 0xC1, 0x4E)         # the analog input
STEPS = (0xFF, 0xFF, 0xFF)        # the digital code
LAMP = (0x2E, 0xCC, 0x40)


def inside_rounded_tile(x, y, size):
    radius = size / 6
    cx = min(max(x + 0.5, radius), size - radius)
    cy = min(max(y + 0.5, radius), size - radius)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2


def pixel(x, y, size):
    """RGBA of pixel (x, y), y counted from the top."""
    if not inside_rounded_tile(x, y, size):
        return (0, 0, 0, 0)
    u = (x + 0.5) / size
    v = 1 - (y + 0.5) / size  # up is positive
    lamp_r = size * 0.13
    if (x + 0.5 - size * 0.78) ** 2 + (y + 0.5 - size * 0.22) ** 2 <= lamp_r ** 2:
        return LAMP + (255,)
    margin = 0.15
    if margin <= u <= 1 - margin:
        t = (u - margin) / (1 - 2 * margin)
        level = int(t * 5) / 5  # five quantisation steps
        line = max(1.0, size / 16) / size
        step_top = margin + level * 0.55
        if abs(v - step_top) <= line / 2:
            return STEPS + (255,)
        ramp_v = margin + t * 0.55
        if abs(v - ramp_v) <= line / 2:
            return RAMP + (255,)
    return BACKGROUND + (255,)


def png(size):
    """The image as a PNG: RGBA rows top-down."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(v for x in range(size) for v in pixel(x, y, size))
                    for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


PNG_SIZES = (16, 32, 48, 64, 128, 256)


def main(path):
    """The Windows icon: each image a PNG, which Windows reads in an icon since Vista and which
    takes a twentieth of the bytes of the uncompressed bitmap and mask."""
    sizes = (48, 32, 16)
    images = [png(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    if sys.argv[1] == "--png":
        for size in PNG_SIZES:
            with open("%s%d.png" % (sys.argv[2], size), "wb") as f:
                f.write(png(size))
    else:
        main(sys.argv[1])
