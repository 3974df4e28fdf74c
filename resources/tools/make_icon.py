#!/usr/bin/env python3
"""Writes the application icon MAINICON: 32 x 32 pixels in 16 colours with a
transparency (AND) mask. A black picture frame around a light grey area, a
yellow sun at the top right and black-outlined hills along the bottom; the
front hill is see-through.

Usage: make_icon.py [output.ico]   (default: ../icon/MAINICON.ico)
"""
import math
import os
import struct
import sys

SIZE = 32
# The 16 colours of the standard VGA palette; pixels are indices into it.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, LIGHT_GREY, DARK_GREY, YELLOW, WHITE = 0, 2, 7, 8, 11, 15
CLEAR = None  # transparent


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def frame_and_canvas(pixels):
    """A two-pixel black frame one pixel in from the edge, grey inside."""
    for y in range(1, 31):
        for x in range(1, 31):
            border = x < 3 or x > 28 or y < 3 or y > 28
            pixels[y][x] = BLACK if border else LIGHT_GREY
    # A white and dark grey bevel just inside the frame makes it read as a mount.
    for i in range(3, 29):
        pixels[3][i] = pixels[i][3] = WHITE
        pixels[28][i] = pixels[i][28] = DARK_GREY


def sun(pixels, cx=21.5, cy=9.5, radius=3.6):
    for y in range(3, 29):
        for x in range(3, 29):
            d = math.hypot(x - cx, y - cy)
            if d <= radius:
                pixels[y][x] = YELLOW
    # Eight short rays.
    for angle in range(0, 360, 45):
        a = math.radians(angle)
        for r in (radius + 1.6, radius + 2.6):
            x, y = round(cx + r * math.cos(a)), round(cy + r * math.sin(a))
            if 3 < x < 28 and 3 < y < 28:
                pixels[y][x] = YELLOW


def hill_top(x, centre, half_width, height, base):
    """The top edge of a rounded hill, or None outside it."""
    t = (x - centre) / half_width
    if abs(t) >= 1:
        return None
    return base - height * math.cos(t * math.pi / 2)


def hills(pixels):
    base = 27.5
    back = [hill_top(x, 9, 10.5, 11, base) for x in range(SIZE)]
    front = [hill_top(x, 20.5, 10, 8, base) for x in range(SIZE)]
    for x in range(4, 28):
        for y in range(4, 28):
            in_back = back[x] is not None and y >= back[x]
            in_front = front[x] is not None and y >= front[x]
            if in_front:
                pixels[y][x] = CLEAR
            elif in_back:
                pixels[y][x] = DARK_GREEN
    outline(pixels, lambda x, y: front[x] is not None and y >= front[x])
    outline(pixels, lambda x, y: back[x] is not None and y >= back[x] and not (front[x] is not None and y >= front[x]))


def outline(pixels, inside):
    """Black on every inside pixel that has an outside neighbour within the mount."""
    marks = []
    for y in range(4, 28):
        for x in range(4, 28):
            if not inside(x, y):
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 4 <= nx < 28 and 4 <= ny < 28 and not inside(nx, ny):
                    marks.append((x, y))
                    break
    for x, y in marks:
        pixels[y][x] = BLACK
    # The hills stand on the frame's bottom edge: close them along it.
    for x in range(4, 28):
        if inside(x, 27):
            pixels[27][x] = BLACK


def ico_bytes(pixels):
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):
        row = pixels[y]
        nibbles = [(c if c is not None else BLACK) for c in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        mask = 0
        for c in row:
            mask = (mask << 1) | (1 if c is None else 0)
        and_rows.append(struct.pack(">I", mask))
    image = (struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, 0, 0, 0, 16, 0)
             + b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
             + b"".join(xor_rows) + b"".join(and_rows))
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return header + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "icon", "MAINICON.ico")
    pixels = blank()
    frame_and_canvas(pixels)
    sun(pixels)
    hills(pixels)
    with open(out, "wb") as f:
        f.write(ico_bytes(pixels))


if __name__ == "__main__":
    main()
