#!/usr/bin/env python3
"""An album written by velumbra-album works in a real browser, over file://
and over HTTP: every page is reached through the arrows, every picture and
arrow loads, and the title shows as typed, also with "&", "<" and non-ASCII
text and with blanks, "#" and non-ASCII letters in picture names."""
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
