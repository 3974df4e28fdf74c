#!/usr/bin/env python3
"""Writes the album's navigation arrows left.bmp and right.bmp: 49 x 32 pixels,
24-bit uncompressed BMP, a dark blue arrow on a light background.

Usage: make_arrows.py [OUTPUT_FOLDER]   (default: the resources folder)
"""
import os
import struct
import sys

WIDTH, HEIGHT = 49, 32
BACKGROUND = (240, 240, 240)  # RGB
ARROW = (32, 64, 128)

# The right-pointing arrow: a shaft and a triangular head whose apex sits on
# the horizontal middle line. Pixels are tested at their centres.
SHAFT_LEFT, SHAFT_RIGHT = 6, 27        # columns [left, right)
SHAFT_TOP, SHAFT_BOTTOM = 12, 20       # rows [top, bottom)
HEAD_BASE, HEAD_APEX = 26, 43          # columns of the head's base and apex
HEAD_HALF_HEIGHT = 12                  # half the height of the head's base
MIDDLE = HEIGHT / 2


def in_right_arrow(x, y):
    cx, cy = x + 0.5, y + 0.5
    in_shaft = SHAFT_LEFT <= x < SHAFT_RIGHT and SHAFT_TOP <= y < SHAFT_BOTTOM
    in_head = HEAD_BASE <= cx <= HEAD_APEX and abs(cy - MIDDLE) <= (
        (HEAD_APEX - cx) * HEAD_HALF_HEIGHT / (HEAD_APEX - HEAD_BASE))
    return in_shaft or in_head


def pixels(pointing_right):
    """Rows from top to bottom, each a list of RGB tuples."""
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            mirrored_x = x if pointing_right else WIDTH - 1 - x
            row.append(ARROW if in_right_arrow(mirrored_x, y) else BACKGROUND)
        rows.append(row)
    return rows


def bmp_bytes(rows):
    stride = (WIDTH * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(data), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    for name, pointing_right in (("left.bmp", False), ("right.bmp", True)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bmp_bytes(pixels(pointing_right)))


if __name__ == "__main__":
    main()
