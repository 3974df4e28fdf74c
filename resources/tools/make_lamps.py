#!/usr/bin/env python3
"""Writes the four lamp pictures of the rounded push button.

Each picture is a 4-bit BMP in the standard 16-colour palette. The pixel rows
below are the pictures, top row first, one letter per pixel:
  . black (transparent)  s silver  g grey  t teal  n navy  b blue
  a aqua  h white  o olive
Run it from anywhere; it writes OFF.bmp, ON.bmp, DOWN.bmp and DISABLED.bmp
into resources/lamps/ and is idempotent.
"""
import os
import struct

LAMPS = {
    "OFF": [
        "..sgggs..",
        ".sgtbnns.",
        "sgtttnnns",
        "gnbtnnbnn",
        "gnnnnttnn",
        "snnbttttn",
        "snnttttbn",
        ".snntbtn.",
        "...nnnn..",
    ],
    "ON": [
        "..sgggs..",
        ".sgtntns.",
        "sgttttnts",
        "gtttattnt",
        "gnttaattn",
        "sttahatnn",
        "snttaatnn",
        ".snntntn.",
        "...nnnt..",
    ],
    "DOWN": [
        "...ssss...",
        "..ssaats..",
        ".saaatbas.",
        "saaaaaaab.",
        "sbaaahaat.",
        "stbahhhaa.",
        "sbaahhaaa.",
        ".saaaaaa..",
        "...taaa...",
        "..........",
    ],
    "DISABLED": [
        "..ggggg...",
        ".ggggggg..",
        "gggssgggg.",
        "ggghsggggh",
        "ggggggggoh",
        "gggggggggh",
        "gggggggggh",
        ".gggggggh.",
        "..hogggh..",
        "...hhhh...",
    ],
}

# The standard 16-colour palette, in index order, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Legend letter -> palette index.
LEGEND = {".": 0, "o": 3, "n": 4, "t": 6, "s": 7, "g": 8, "b": 12, "a": 14, "h": 15}


def bmp_bytes(rows):
    height = len(rows)
    width = len(rows[0])
    assert all(len(r) == width for r in rows), "ragged rows"
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        line = bytearray(stride)
        for x, letter in enumerate(row):
            index = LEGEND[letter]
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 3780, 3780, 16, 16)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + bytes(pixels)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lamps")
    os.makedirs(out, exist_ok=True)
    for name, rows in LAMPS.items():
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
