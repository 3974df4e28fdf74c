#!/usr/bin/env python3
"""Draws the desktop icon of Velumbra from one description: a framed picture
with a sun above two hills, as the application icon MAINICON shows it. Writes
the scalable icon velumbra.svg and the pictures velumbra-N.png for the sizes
of the hicolor theme (16, 32, 48, 64, 128, 256), each drawn at its own size
with smoothed edges (every pixel is sampled 8 x 8 times).

The shapes live on a grid of 32 x 32 units; the SVG names them as they are,
and the PNGs are rasterised from the same list by the small painter below, so
the script needs nothing beyond Python.

Usage: make_desktop_icon.py [OUTPUT_FOLDER]   (default: ../icons)
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
GRID = 32
SAMPLES = 8

FRAME, CANVAS, LIGHT, SHADE = "#141414", "#c8d8e8", "#ffffff", "#7a7a7a"
SUN, BACK_HILL, FRONT_HILL, INK = "#ffd400", "#1e7a1e", "#4cb34c", "#000000"
# The picture inside the frame; the hills stand a little below its bottom
# edge, where the frame covers their outlines' ends.
INNER = (3.0, 3.0, 29.0, 29.0)
OUTER = (0.5, 0.5, 31.5, 31.5, 2.5)
HILL_BASE = 29.5


def hill(centre, half_width, height, steps=24):
    """The top of a rounded hill, cut off at the picture's sides."""
    left, right = max(centre - half_width, INNER[0]), min(centre + half_width, INNER[2])
    points = []
    for i in range(steps + 1):
        x = left + (right - left) * i / steps
        t = (x - centre) / half_width
        points.append((x, HILL_BASE - height * math.cos(t * math.pi / 2)))
    return points


def sun_rays(cx, cy, inner, outer):
    return [[(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for r in (inner, outer)]
            for a in range(0, 360, 45)]


BACK = hill(9.0, 10.5, 13.0)
FRONT = hill(20.5, 10.0, 9.5)

# The icon, back to front: (kind, colour, geometry). A "line" is a stroke of
# the given width with round ends and joins along its points; the "frame" is a
# rounded rectangle with the picture's rectangle cut out.
SHAPES = [
    ("rect", CANVAS, INNER),
    ("circle", SUN, (21.5, 10.0, 3.6)),
] + [("line", SUN, (ray, 1.1)) for ray in sun_rays(21.5, 10.0, 4.9, 6.6)] + [
    ("polygon", BACK_HILL, BACK + [(BACK[-1][0], HILL_BASE), (BACK[0][0], HILL_BASE)]),
    ("line", INK, (BACK, 0.9)),
    ("polygon", FRONT_HILL, FRONT + [(FRONT[-1][0], HILL_BASE), (FRONT[0][0], HILL_BASE)]),
    ("line", INK, (FRONT, 0.9)),
    # The mount's bevel: light above and left, shaded below and right.
    ("rect", LIGHT, (3.0, 3.0, 29.0, 4.0)),
    ("rect", LIGHT, (3.0, 3.0, 4.0, 29.0)),
    ("rect", SHADE, (4.0, 28.0, 29.0, 29.0)),
    ("rect", SHADE, (28.0, 4.0, 29.0, 29.0)),
    ("frame", FRAME, (OUTER, INNER)),
]


# The scalable icon.

def number(value):
    return f"{value:.3f}".rstrip("0").rstrip(".")


def svg_points(points):
    return " ".join(f"{number(x)},{number(y)}" for x, y in points)


def svg_element(kind, colour, geometry):
    if kind == "frame":
        (x0, y0, x1, y1, r), (i0, j0, i1, j1) = geometry
        n = number
        outer = (f"M{n(x0 + r)},{n(y0)} H{n(x1 - r)} A{n(r)},{n(r)} 0 0 1 {n(x1)},{n(y0 + r)} V{n(y1 - r)} "
                 f"A{n(r)},{n(r)} 0 0 1 {n(x1 - r)},{n(y1)} H{n(x0 + r)} A{n(r)},{n(r)} 0 0 1 {n(x0)},{n(y1 - r)} "
                 f"V{n(y0 + r)} A{n(r)},{n(r)} 0 0 1 {n(x0 + r)},{n(y0)} Z")
        inner = f"M{n(i0)},{n(j0)} H{n(i1)} V{n(j1)} H{n(i0)} Z"
        return f'<path d="{outer} {inner}" fill="{colour}" fill-rule="evenodd"/>'
    if kind == "rect":
        x0, y0, x1, y1 = geometry
        return (f'<rect x="{number(x0)}" y="{number(y0)}" width="{number(x1 - x0)}" height="{number(y1 - y0)}" '
                f'fill="{colour}"/>')
    if kind == "circle":
        cx, cy, r = geometry
        return f'<circle cx="{number(cx)}" cy="{number(cy)}" r="{number(r)}" fill="{colour}"/>'
    if kind == "polygon":
        return f'<polygon points="{svg_points(geometry)}" fill="{colour}"/>'
    points, width = geometry
    return (f'<polyline points="{svg_points(points)}" fill="none" stroke="{colour}" stroke-width="{number(width)}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def svg():
    body = "\n".join("  " + svg_element(*shape) for shape in SHAPES)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 {GRID} {GRID}">\n'
            f"  <title>Velumbra</title>\n{body}\n</svg>\n")


# The painter: coverage by sampling, composed back to front.

def inside_test(kind, geometry):
    if kind == "frame":
        (x0, y0, x1, y1, r), (i0, j0, i1, j1) = geometry

        def frame(x, y):
            dx = max(x0 + r - x, 0, x - (x1 - r))
            dy = max(y0 + r - y, 0, y - (y1 - r))
            in_outer = x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= r * r
            return in_outer and not (i0 <= x < i1 and j0 <= y < j1)
        return frame, (x0, y0, x1, y1)
    if kind == "rect":
        x0, y0, x1, y1 = geometry
        return (lambda x, y: x0 <= x < x1 and y0 <= y < y1), (x0, y0, x1, y1)
    if kind == "circle":
        cx, cy, r = geometry
        return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)
    if kind == "polygon":
        points = geometry

        def polygon(x, y):
            crossings = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    crossings = not crossings
            return crossings
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return polygon, (min(xs), min(ys), max(xs), max(ys))
    points, width = geometry
    half = width / 2
    segments = list(zip(points, points[1:]))

    def line(x, y):
        for (ax, ay), (bx, by) in segments:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            if (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2 <= half * half:
                return True
        return False
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return line, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def paint(size):
    """The icon at size x size pixels, as premultiplied RGBA floats."""
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    scale = GRID / size
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    for kind, colour, geometry in SHAPES:
        inside, (bx0, by0, bx1, by1) = inside_test(kind, geometry)
        r, g, b = rgb(colour)
        for py in range(max(0, int(by0 / scale)), min(size, int(by1 / scale) + 1)):
            for px in range(max(0, int(bx0 / scale)), min(size, int(bx1 / scale) + 1)):
                hits = sum(inside((px + ox) * scale, (py + oy) * scale) for oy in offsets for ox in offsets)
                if not hits:
                    continue
                a = hits / (SAMPLES * SAMPLES)
                pr, pg, pb, pa = pixels[py][px]
                pixels[py][px] = (r * a + pr * (1 - a), g * a + pg * (1 - a), b * a + pb * (1 - a), a + pa * (1 - a))
    return pixels


def png(pixels):
    rows = []
    for row in pixels:
        line = bytearray(b"\0")
        for r, g, b, a in row:
            straight = (lambda c: round(255 * c / a)) if a > 0 else (lambda c: 0)
            line += bytes((straight(r), straight(g), straight(b), round(255 * a)))
        rows.append(bytes(line))
    size = len(pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "velumbra.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(out, f"velumbra-{size}.png"), "wb") as f:
            f.write(png(paint(size)))


if __name__ == "__main__":
    main()
