#!/usr/bin/env python3
"""An album written by velumbra-album works in a real browser, over file://
and over HTTP: every page is reached through the arrows, every picture and
arrow loads, and the title shows as typed, also with "&", "<" and non-ASCII
text and with blanks, "#" and non-ASCII letters in picture names. Its index
(--index, with a web copy of a large photo by --max-size) shows every
thumbnail at the size its tile says, keeps its tiles within a phone's width
and puts several in a row on a desktop's, and each tile leads to the page of
its picture."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import album_browser  # noqa: E402
import fixtures  # noqa: E402

VELUMBRA_ALBUM = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("velumbra-album")
TITLE = "Tom & Jerry <2> – Señor’s day"


class AlbumInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="album-in-browser-")
        root = Path(cls.tmp.name)
        pictures = fixtures.make_pictures(root / "pictures")
        cls.album = root / "album"
        cls.album.mkdir()
        subprocess.run([str(VELUMBRA_ALBUM), "--output", str(cls.album), "--title", TITLE,
                        "--author", "Zoë", "--", *map(str, pictures)], check=True)
        cls.count = len(pictures)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_walk_over_file_urls(self):
        result = album_browser.walk_over_file(self.album)
        self.assertEqual([], album_browser.check_walk(result, self.count, TITLE))

    def test_walk_over_http(self):
        result = album_browser.walk_over_http(self.album)
        self.assertEqual([], album_browser.check_walk(result, self.count, TITLE))


# (file name, ImageMagick drawing, its thumbnail's size or None for a kind
# without one, its size on its page) in list order, beside the road fixtures.
# The large photo goes in as a web copy of MAX_SIZE on its long side.
MAX_SIZE = 800
INDEX_PICTURES = [
    ("café #2 100%.png", ["-size", "300x200", "gradient:orange-purple"], (240, 160), (300, 200)),
    ("blue.bmp", None, (90, 60), (90, 60)),
    ("big photo.jpg", ["-size", "1600x1200", "-seed", "7", "plasma:fractal"], (240, 180), (800, 600)),
    ("grün.gif", None, (64, 64), (64, 64)),
    ("icon.ico", ["-size", "32x32", "xc:orange"], None, (32, 32)),
    ("red sunset #1.jpg", None, (120, 80), (120, 80)),
]
INDEX_TITLE = "Señor’s <index> & more"


class IndexInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="index-in-browser-")
        root = Path(cls.tmp.name)
        fixtures.make_pictures(root / "pictures")
        for name, drawing, _, _ in INDEX_PICTURES:
            if drawing:
                subprocess.run(["convert", *drawing, str(root / "pictures" / name)], check=True)
        cls.album = root / "album"
        cls.album.mkdir()
        listed = [str(root / "pictures" / name) for name, _, _, _ in INDEX_PICTURES]
        subprocess.run([str(VELUMBRA_ALBUM), "--output", str(cls.album), "--title", INDEX_TITLE, "--author", "Zoë",
                        "--index", "--max-size", str(MAX_SIZE), "--", *listed], check=True)
        cls.tiles = [(name, thumbnail, size) for name, _, thumbnail, size in INDEX_PICTURES]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_index_over_file_urls(self):
        result = album_browser.visit_index_over_file(self.album)
        self.assertEqual([], album_browser.check_index(result, INDEX_TITLE, self.tiles))

    def test_index_over_http(self):
        result = album_browser.visit_index_over_http(self.album)
        self.assertEqual([], album_browser.check_index(result, INDEX_TITLE, self.tiles))


if __name__ == "__main__":
    unittest.main(verbosity=2)
