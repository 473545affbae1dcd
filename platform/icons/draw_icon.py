#!/usr/bin/env python3
"""Draws the Tintora program icon and writes it as three 16-color PNG files and as C++ data.

The picture is a grey pen cup holding colored pencils, a yellow ruler and a
red brush. Shapes are laid out on a 48-unit square and sampled once per pixel
at each size; shapes get a one-pixel outline wherever their edge shows.
The 16-pixel image uses a simpler scene without outlines on the items, so it
stays readable.

Run from anywhere: python3 draw_icon.py  (writes next to this script)
"""

import math
import os
import struct
import zlib

# Fixed palette of 16: name, XPM key, color ("None" is transparent).
PALETTE = [
    ("none", " ", "None"),
    ("black", ".", "#000000"),
    ("dark", "#", "#404040"),
    ("grey", "g", "#808080"),
    ("light", "l", "#C0C0C0"),
    ("white", "w", "#FFFFFF"),
    ("yellow", "y", "#FFD800"),
    ("ochre", "o", "#A07800"),
    ("red", "r", "#E01010"),
    ("darkred", "R", "#800000"),
    ("blue", "b", "#1060F0"),
    ("darkblue", "B", "#003090"),
    ("green", "G", "#10A020"),
    ("purple", "p", "#A020C0"),
    ("wood", "t", "#F0C888"),
    ("brown", "n", "#8A4A10"),
]
KEYS = {name: key for name, key, _ in PALETTE}


class Stick:
    """A long item (pencil, ruler, brush) from base point to top point.

    profile(u) gives the half width at u (0 = base, 1 = top) or None past
    the ends; paint(u, v, y) gives the palette name at the local position, with
    v running across the item from -1 to 1 (y, the height on the square, lets
    marks line up with pixel rows).
    """

    def __init__(self, base, top, half_width, profile, paint, outline):
        self.base = base
        self.top = top
        self.half_width = half_width
        self.profile = profile
        self.paint = paint
        self.outline = outline
        dx, dy = top[0] - base[0], top[1] - base[1]
        self.length = math.hypot(dx, dy)
        self.along = (dx / self.length, dy / self.length)
        self.across = (-self.along[1], self.along[0])

    def local(self, x, y):
        rx, ry = x - self.base[0], y - self.base[1]
        u = (rx * self.along[0] + ry * self.along[1]) / self.length
        v = (rx * self.across[0] + ry * self.across[1]) / self.half_width
        return u, v

    def contains(self, x, y):
        u, v = self.local(x, y)
        if u < 0 or u > 1:
            return False
        hw = self.profile(u)
        return hw is not None and abs(v) <= hw

    def color(self, x, y):
        u, v = self.local(x, y)
        return self.paint(u, v, y)

    def edge_color(self, x, y):
        if callable(self.outline):
            return self.outline(*self.local(x, y), y)
        return self.outline


class Opening:
    """The dark inside of the cup, an ellipse seen over the front rim."""

    def __init__(self, centre, radius_x, radius_y):
        self.centre = centre
        self.radius = (radius_x, radius_y)
        self.outline = "black"

    def contains(self, x, y):
        dx = (x - self.centre[0]) / self.radius[0]
        dy = (y - self.centre[1]) / self.radius[1]
        return dx * dx + dy * dy <= 1

    def color(self, x, y):
        return "dark"

    def edge_color(self, x, y):
        return self.outline


class Cup:
    """The front of a cylindrical pen cup: rim band, shaded body, round base.

    Its top and bottom edges bow downwards by sag, as a cylinder seen a
    little from above.
    """

    def __init__(self, left, right, top, bottom, sag, rim):
        self.left, self.right = left, right
        self.top, self.bottom = top, bottom
        self.sag, self.rim = sag, rim
        self.outline = "black"

    def edge_color(self, x, y):
        return self.outline

    def across(self, x):
        return (2 * x - self.left - self.right) / (self.right - self.left)

    def bow(self, x):
        s = self.across(x)
        return self.sag * math.sqrt(max(0.0, 1 - s * s))

    def contains(self, x, y):
        if not self.left <= x <= self.right:
            return False
        return self.top + self.bow(x) <= y <= self.bottom - self.sag + self.bow(x)

    def color(self, x, y):
        if y < self.top + self.bow(x) + self.rim:
            return "dark"
        s = self.across(x)
        if s < -0.72:
            return "light"
        if s < -0.5:
            return "white"
        if s > 0.8:
            return "dark"
        return "grey"


def pencil(base, top, half_width, body, shade, tip_len, wood_edge="brown"):
    """A pencil standing upright: colored body, wood cone, colored lead."""
    cone = tip_len / math.hypot(top[0] - base[0], top[1] - base[1])
    lead = cone * 0.35

    def profile(u):
        if u <= 1 - cone:
            return 1.0
        return (1 - u) / cone

    def paint(u, v, y):
        if u > 1 - lead:
            return body
        if u > 1 - cone:
            return "wood"
        return shade if v > 0.25 else body

    def outline(u, v, y):
        if u > 1 - lead:
            return shade
        return wood_edge if u > 1 - cone else "black"

    return Stick(base, top, half_width, profile, paint, outline)


def ruler(base, top, half_width, tick_rows, unit):
    """A straight ruler with ticks of two lengths along its left edge.

    Ticks fall on every tick_rows-th pixel row, so they stay crisp although
    the ruler leans.
    """

    def tick(v, y):
        if not tick_rows:
            return False
        row = round(y / unit - 0.5)
        if row % tick_rows:
            return False
        return v < (0.15 if (row // tick_rows) % 2 == 0 else -0.35)

    def paint(u, v, y):
        return "black" if tick(v, y) else "yellow"

    def outline(u, v, y):
        return "black" if tick(v, y) and v < 0 else "ochre"

    return Stick(base, top, half_width, lambda u: 1.0, paint, outline)


def brush(base, top, half_width, bristle_len, ferrule_len):
    """A round brush: brown handle, metal ferrule, red pointed bristles."""
    length = math.hypot(top[0] - base[0], top[1] - base[1])
    b = bristle_len / length
    f = ferrule_len / length

    def profile(u):
        if u < 1 - b - f:
            return 0.75
        if u < 1 - b:
            return 1.0
        t = (u - (1 - b)) / b
        if t < 0.35:
            return 1.0 + 0.3 * t / 0.35
        return 1.3 * (1 - t) / 0.65

    def paint(u, v, y):
        if u < 1 - b - f:
            return "brown"
        if u < 1 - b:
            return "white" if v < -0.3 else "light"
        return "darkred" if v > 0.4 else "red"

    def outline(u, v, y):
        return "darkred" if u >= 1 - b else "black"

    return Stick(base, top, half_width, profile, paint, outline)


def scene(size):
    """Back to front. Coordinates are on a 48-unit square."""
    if size <= 16:
        items = [
            ruler((31, 40), (41.5, 3), 3.6, 0, 3),
            brush((15, 40), (6, 5), 3.6, 10, 4.5),
            pencil((23, 40), (22.5, 3.5), 3.1, "blue", "darkblue", 9),
            pencil((30, 40), (31, 9), 3.1, "green", "green", 10),
        ]
        for item in items:
            item.outline = None
        return [Opening((24, 25), 16, 3)] + items + [Cup(7, 41, 25, 47, 0, 4)]
    hw = 3.1 if size >= 48 else 3.6
    wood = "brown" if size >= 48 else "wood"
    return [
        Opening((24, 26), 15.5, 4),
        ruler((31, 40), (42, 2.5), 4.0, 3 if size >= 48 else 2, 48 / size),
        brush((14, 40), (4, 5), 3.2, 10, 3.5),
        pencil((19, 40), (17.5, 6), hw, "purple", "purple", 9, wood),
        pencil((25, 40), (25, 1.5), hw, "blue", "darkblue", 9, wood),
        pencil((31, 40), (33, 9.5), hw, "green", "green", 9, wood),
        Cup(8, 40, 25, 47, 3, 3),
    ]


def render(size):
    unit = 48.0 / size
    shapes = scene(size)
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = (i + 0.5) * unit, (j + 0.5) * unit
            name = "none"
            for shape in reversed(shapes):
                if shape.contains(x, y):
                    edge = any(not shape.contains(x + dx * unit, y + dy * unit)
                               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    if edge and shape.outline:
                        name = shape.edge_color(x, y)
                    else:
                        name = shape.color(x, y)
                    break
            row.append(KEYS[name])
        rows.append("".join(row))
    return rows


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size, rows):
    """An indexed PNG: the 16 palette entries, the first of them transparent.

    PNG is written rather than XPM because it decodes far faster at start-up."""
    index = {key: i for i, (_, key, _) in enumerate(PALETTE)}
    colors = [(0, 0, 0) if value == "None" else tuple(int(value[k:k + 2], 16) for k in (1, 3, 5))
              for _, _, value in PALETTE]
    alpha = bytes(0 if value == "None" else 255 for _, _, value in PALETTE)
    pixels = b"".join(b"\0" + bytes(index[key] for key in row) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"PLTE", b"".join(bytes(c) for c in colors))
            + png_chunk(b"tRNS", alpha) + png_chunk(b"IDAT", zlib.compress(pixels, 9))
            + png_chunk(b"IEND", b""))


def cpp_include(images):
    """The same pictures as C++ data, so the program builds its icon without an image reader
    (which would load every image plugin at start-up to find the format)."""
    lines = ["// Made by draw_icon.py: the icon's 16-color palette and pixel indexes.", "",
             "static constexpr unsigned int IconPalette[16] = {"]
    for _, _, value in PALETTE:
        lines.append("    0x00000000u," if value == "None" else "    0xFF%su," % value[1:].upper())
    lines.append("};")
    for size, rows in images:
        index = {key: i for i, (_, key, _) in enumerate(PALETTE)}
        lines.append("")
        lines.append("static constexpr unsigned char IconPixels%d[%d * %d] = {" % (size, size, size))
        for row in rows:
            lines.append("    " + ", ".join(str(index[key]) for key in row) + ",")
        lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = [(size, render(size)) for size in (16, 32, 48)]
    for size, rows in images:
        path = os.path.join(here, "tintora-%d.png" % size)
        with open(path, "wb") as out:
            out.write(png(size, rows))
    with open(os.path.join(here, "icon_pixels.inc"), "w", encoding="ascii") as out:
        out.write(cpp_include(images))


if __name__ == "__main__":
    main()
