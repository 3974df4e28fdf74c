#!/usr/bin/env python3
"""Writes the welcome picture of the wizard's first page: 161 x 79 pixels,
24-bit BMP. It shows the top of a web browser window (title bar, menu bar,
navigation tool bar with back, forward, stop, refresh and home buttons, and
an address field), cut off at the right.

Usage: make_welcome.py [output.bmp]   (default: ../welcome/welcome.bmp)
"""
import os
import struct
import sys

WIDTH, HEIGHT = 161, 79

FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
HIGHLIGHT = (255, 255, 255)
DARK = (64, 64, 64)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
TITLE_LEFT = (0, 0, 128)
TITLE_RIGHT = (16, 132, 208)
GREEN = (0, 128, 0)
LIGHT_GREEN = (0, 192, 0)
RED = (192, 0, 0)
BLUE = (0, 64, 192)
BROWN = (160, 64, 32)
YELLOW = (255, 224, 64)

# A small proportional font: each glyph is rows of '#' and '.', 7 rows above
# the baseline and 2 below for descenders.
GLYPHS = {
    "A": [".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"],
    "B": ["###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."],
    "E": ["####", "#...", "#...", "###.", "#...", "#...", "####"],
    "F": ["####", "#...", "#...", "###.", "#...", "#...", "#..."],
    "G": [".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"],
    "H": ["#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"],
    "P": ["###.", "#..#", "#..#", "###.", "#...", "#...", "#..."],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "a": ["...", "...", ".##.", "...#", ".###", "#..#", ".###"],
    "b": ["#...", "#...", "###.", "#..#", "#..#", "#..#", "###."],
    "c": ["...", "...", ".##", "#..", "#..", "#..", ".##"],
    "d": ["...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"],
    "e": ["....", "....", ".##.", "#..#", "####", "#...", ".###"],
    "f": [".#", "#.", "##", "#.", "#.", "#.", "#."],
    "g": ["....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."],
    "h": ["#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "k": ["#..", "#..", "#.#", "##.", "#..", "##.", "#.#"],
    "l": ["#", "#", "#", "#", "#", "#", "#"],
    "m": [".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "n": ["....", "....", "###.", "#..#", "#..#", "#..#", "#..#"],
    "o": ["....", "....", ".##.", "#..#", "#..#", "#..#", ".##."],
    "p": ["....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."],
    "r": ["...", "...", "#.#", "##.", "#..", "#..", "#.."],
    "s": ["...", "...", ".##", "#..", ".#.", "..#", "##."],
    "t": [".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"],
    "u": ["....", "....", "#..#", "#..#", "#..#", "#..#", ".###"],
    "v": ["...", "...", "#.#", "#.#", "#.#", "#.#", ".#."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    "y": ["...", "...", "#.#", "#.#", "#.#", "#.#", ".##", "..#", "##."],
    "0": [".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."],
    ".": [".", ".", ".", ".", ".", ".", "#"],
    ":": [".", ".", "#", ".", ".", ".", "#"],
    "/": ["..#", "..#", ".#.", ".#.", ".#.", "#..", "#.."],
    "-": ["...", "...", "...", "###", "...", "...", "..."],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, colour)

    def hline(self, left, right, y, colour):
        self.fill(left, y, right, y, colour)

    def vline(self, x, top, bottom, colour):
        self.fill(x, top, x, bottom, colour)

    def pattern(self, left, top, rows, colours):
        for dy, row in enumerate(rows):
            for dx, key in enumerate(row):
                if key in colours:
                    self.put(left + dx, top + dy, colours[key])

    def text(self, left, baseline, text, colour, underline_first=False):
        x = left
        for index, char in enumerate(text):
            glyph = GLYPHS[char]
            top = baseline - 6
            for dy, row in enumerate(glyph):
                for dx, cell in enumerate(row):
                    if cell == "#":
                        self.put(x + dx, top + dy, colour)
            if underline_first and index == 0:
                self.hline(x, x + len(glyph[0]) - 1, baseline + 2, colour)
            x += len(glyph[0]) + 1
        return x

    def raised(self, left, top, right, bottom):
        self.hline(left, right, top, HIGHLIGHT)
        self.vline(left, top, bottom, HIGHLIGHT)
        self.hline(left, right, bottom, SHADOW)
        self.vline(right, top, bottom, SHADOW)

    def sunken(self, left, top, right, bottom):
        self.hline(left, right, top, SHADOW)
        self.vline(left, top, bottom, SHADOW)
        self.hline(left + 1, right, top + 1, DARK)
        self.vline(left + 1, top + 1, bottom, DARK)
        self.hline(left, right, bottom, HIGHLIGHT)
        self.vline(right, top, bottom, HIGHLIGHT)

    def etched(self, y, left, right):
        self.hline(left, right, y, SHADOW)
        self.hline(left, right, y + 1, HIGHLIGHT)


def window_border(canvas):
    """The window's raised outer edge on the left and at the top; the right
    edge is cut off."""
    canvas.hline(0, WIDTH - 1, 0, FACE)
    canvas.vline(0, 0, HEIGHT - 1, FACE)
    canvas.hline(1, WIDTH - 1, 1, HIGHLIGHT)
    canvas.vline(1, 1, HEIGHT - 1, HIGHLIGHT)


def title_bar(canvas):
    top, bottom = 3, 19
    for x in range(3, WIDTH):
        t = (x - 3) / (WIDTH - 4)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(TITLE_LEFT, TITLE_RIGHT))
        canvas.vline(x, top, bottom, colour)
    # The browser's little globe.
    canvas.pattern(5, 5, [
        "..####..",
        ".#bbgb#.",
        "#bggbbb#",
        "#bbggbb#",
        "#gbbbgg#",
        "#bbbggb#",
        ".#bbbb#.",
        "..####..",
    ], {"#": DARK, "b": (96, 160, 255), "g": LIGHT_GREEN})
    canvas.text(17, 14, "Photo Album - Web Browser", WHITE)


def menu_bar(canvas):
    x = 7
    for word in ("File", "Edit", "View", "Go", "Help"):
        x = canvas.text(x, 30, word, BLACK, underline_first=True) + 6
    canvas.etched(36, 3, WIDTH - 1)


BACK_ARROW = [
    "....#.......",
    "...##.......",
    "..#g#.......",
    ".#gg########",
    "#gggggggggg#",
    ".#gg########",
    "..#g#.......",
    "...##.......",
    "....#.......",
]
STOP_SIGN = [
    "..#####..",
    ".#rrrrr#.",
    "#rwrrrwr#",
    "#rrwrwrr#",
    "#rrrwrrr#",
    "#rrwrwrr#",
    "#rwrrrwr#",
    ".#rrrrr#.",
    "..#####..",
]
REFRESH = [
    "...####.#",
    "..#bb..##",
    ".#b...###",
    ".#b.....#",
    "#b.......",
    ".#b....b#",
    ".#b...b#.",
    "..#bbbb#.",
    "...####..",
]
HOUSE = [
    "....##....",
    "...#rr#...",
    "..#rrrr#..",
    ".#rrrrrr#.",
    "##########",
    ".#yy##yy#.",
    ".#yy##yy#.",
    ".#yy##yy#.",
    ".#########",
]


def tool_bar(canvas):
    top = 39
    left = 5
    buttons = [
        (BACK_ARROW, {"#": BLACK, "g": GREEN}),
        ([row[::-1] for row in BACK_ARROW], {"#": SHADOW, "g": (160, 200, 160)}),  # nothing to go forward to
        (STOP_SIGN, {"#": DARK, "r": RED, "w": WHITE}),
        (REFRESH, {"#": DARK, "b": BLUE}),
        (HOUSE, {"#": DARK, "r": BROWN, "y": YELLOW}),
    ]
    for index, (picture, colours) in enumerate(buttons):
        x = left + index * 24
        canvas.raised(x, top, x + 21, top + 18)
        width = len(picture[0])
        canvas.pattern(x + (22 - width) // 2, top + 5, picture, colours)
        if index == 1:
            canvas.put(x + 23, top + 3, SHADOW)  # a separator after back and forward
            canvas.vline(x + 23, top + 2, top + 16, SHADOW)
            canvas.vline(x + 24, top + 2, top + 16, HIGHLIGHT)
    canvas.etched(60, 3, WIDTH - 1)


def address_bar(canvas):
    canvas.text(6, 71, "Address", BLACK, underline_first=True)
    left = 41
    canvas.sunken(left, 63, WIDTH + 4, 78)
    canvas.fill(left + 2, 65, WIDTH - 1, 77, WHITE)
    canvas.pattern(left + 4, 66, [
        "#####.",
        "#...##",
        "#....#",
        "#.##.#",
        "#....#",
        "#.##.#",
        "#....#",
        "######",
    ], {"#": SHADOW})
    canvas.text(left + 13, 74, "file:///home/album/page0.html", BLACK)


def bmp_bytes(canvas):
    row_bytes = (canvas.width * 3 + 3) // 4 * 4
    pixels = b""
    for row in reversed(canvas.rows):
        data = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in row)
        pixels += data + b"\0" * (row_bytes - len(data))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "welcome", "welcome.bmp")
    canvas = Canvas(WIDTH, HEIGHT, FACE)
    window_border(canvas)
    title_bar(canvas)
    menu_bar(canvas)
    tool_bar(canvas)
    address_bar(canvas)
    with open(out, "wb") as f:
        f.write(bmp_bytes(canvas))


if __name__ == "__main__":
    main()
