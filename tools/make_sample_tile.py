#!/usr/bin/env python3
"""Writes docs/sample_tile.bmp: a 32x32 brick tile in a few colors, as a 24-bit BMP.

Run from anywhere: python3 tools/make_sample_tile.py
"""

import os
import struct

MORTAR = (200, 190, 170)
BRICK = (170, 60, 40)
BRICK_DARK = (120, 40, 30)
BRICK_LIGHT = (210, 100, 70)


def color_at(x, y):
    row = y // 8
    if y % 8 == 7:
        return MORTAR
    shift = 8 if row % 2 else 0
    if (x + shift) % 16 == 15:
        return MORTAR
    if y % 8 == 0 or (x + shift) % 16 == 0:
        return BRICK_LIGHT
    if y % 8 == 6 or (x + shift) % 16 == 14:
        return BRICK_DARK
    return BRICK


def bmp(width, height):
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = color_at(x, y)
            row += bytes((b, g, r))
        pixels += row + bytes(row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return header + info + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "docs", "sample_tile.bmp")
    with open(path, "wb") as out:
        out.write(bmp(32, 32))


if __name__ == "__main__":
    main()
