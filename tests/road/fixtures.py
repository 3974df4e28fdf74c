"""Small real pictures for the road tests, made with ImageMagick."""
import subprocess
from pathlib import Path

# (file name, ImageMagick drawing) -- one of each kind the wizard previews,
# with names that need care in a page: a blank and "#", non-ASCII letters.
# In the order of their names: Qt's file dialog returns several names typed at
# once either in the order typed or, when its completion has selected them in
# its list meanwhile (which depends on how fast the typing arrives), in the
# list's order; with the names in order both are the same.
PICTURES = [
    ("blue.bmp", ["-size", "90x60", "xc:blue", "-fill", "white", "-draw", "circle 45,30 45,10"]),
    ("grün.gif", ["-size", "64x64", "xc:green", "-fill", "black", "-draw", "rectangle 8,8 24,24"]),
    ("red sunset #1.jpg", ["-size", "120x80", "gradient:red-yellow"]),
]


def make_pictures(folder: Path):
    folder.mkdir(parents=True, exist_ok=True)
    paths = []
    for name, drawing in PICTURES:
        path = folder / name
        fmt = "BMP3" if name.endswith(".bmp") else None
        target = f"{fmt}:{path}" if fmt else str(path)
        subprocess.run(["convert", *drawing, target], check=True)
        paths.append(path)
    return paths
