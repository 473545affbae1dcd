#!/usr/bin/env python3
"""Writes docs/sample_sheet.bmp: a 256x160 sheet of 32x32 tiles (bricks, grass, water, sand and
stone), as a 24-bit BMP, for the sheet view's screenshot.

Run from anywhere: python3 tools/make_sample_sheet.py
"""

import os
import struct

import make_sample_tile as tile

GRASS = (60, 150, 50)
GRASS_DARK = (40, 110, 40)
WATER = (50, 110, 200)
WATER_LIGHT = (120, 170, 230)
SAND = (220, 200, 140)
STONE = (130, 130, 140)
STONE_DARK = (90, 90, 100)

# One letter a tile: B bricks, G grass, W water, S sand, R stone.
LAYOUT = [
    "GGGBBBGG",
    "GWWWGBBG",
    "GWWWSSGG",
    "RRGSSGGR",
    "RRRGGGRR",
]


def texture(kind, x, y, column, row):
    if kind == "B":
        return tile.color_at(x, y)
    noise = (x * 7 + y * 13 + column * 5 + row * 11) % 17
    if kind == "G":
        return GRASS_DARK if noise < 4 else GRASS
    if kind == "W":
        return WATER_LIGHT if (y + x // 4) % 8 == 0 else WATER
    if kind == "S":
        return SAND
    return STONE_DARK if noise < 6 else STONE


def color_at(x, y):
    column, row = x // 32, y // 32
    return texture(LAYOUT[row][column], x % 32, y % 32, column, row)


def bmp(width, height):
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(height)):
        line = bytearray()
        for x in range(width):
            r, g, b = color_at(x, y)
            line += bytes((b, g, r))
        pixels += line + bytes(row_size - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return header + info + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "docs", "sample_sheet.bmp"), "wb") as out:
        out.write(bmp(32 * len(LAYOUT[0]), 32 * len(LAYOUT)))


if __name__ == "__main__":
    main()
