#!/usr/bin/env python3
"""Draws the program's icon: a staircase of quantisation steps over a ramp, with a green
lamp, at 48, 32 and 16 pixels and 32 bits per pixel, written as one .ico file."""

import struct
import sys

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


def image(size):
    """A BITMAPINFOHEADER image: BGRA rows bottom-up, then a 1-bit AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    mask_rows = []
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    return header + b"".join(rows) + b"".join(mask_rows)


def main(path):
    sizes = (48, 32, 16)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
