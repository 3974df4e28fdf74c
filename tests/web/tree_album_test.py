#!/usr/bin/env python3
"""A tree of albums (velumbra-album --tree) in Chromium, over file:// and
from a web server: from the top index every page and index of the tree is
reached by its links, every link leads to a page, every image loads, the
trail of a page deep in the tree leads back up, axe-core's WCAG 2 A and AA
rules find nothing on a sub-album's index, and the W3C checker finds no
error or warning in any page or index."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import modern_browser  # noqa: E402
import tree_browser  # noqa: E402

VELUMBRA_ALBUM = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("velumbra-album")

# Names with "#", "%", spaces and letters beyond ASCII at every level.
PICTURES = {
    "top #1.jpg": ["-size", "400x300", "gradient:navy-gold"],
    "2026/Rome #1/a b.jpg": ["-size", "300x400", "gradient:orange-purple"],
    "2026/Rome #1/c%20.png": ["-size", "300x200", "gradient:green-white"],
    "2026/Été 50%/ç.jpg": ["-size", "500x300", "gradient:red-blue"],
    "notes/only/deeper/d.gif": ["-size", "200x200", "gradient:gray-white"],
}
AUDIT = "2026/Rome%20%231/index.html"


class TreeAlbum(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="tree-album-")
        root = Path(cls.tmp.name)
        for name, drawing in PICTURES.items():
            (root / "src" / name).parent.mkdir(parents=True, exist_ok=True)
            subprocess.run(["convert", *drawing, str(root / "src" / name)], check=True)
        (root / "src" / "2026" / "clip.mp4").write_bytes(b"\0\0\0\x18ftypmp42")
        cls.album = root / "album"
        cls.album.mkdir()
        subprocess.run([str(VELUMBRA_ALBUM), "--output", str(cls.album), "--tree", str(root / "src"),
                        "--title", "Trips"], check=True, capture_output=True)
        cls.html = sorted(str(p.relative_to(cls.album)) for p in cls.album.rglob("*.html"))
        cls.reports = {"file://": tree_browser.crawl(cls.album, AUDIT),
                       "HTTP": tree_browser.crawl_over_http(cls.album, AUDIT)}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def each_report(self):
        for how, report in self.reports.items():
            self.assertIsNone(report["error"], how)
            yield how, report

    def test_every_page_is_reached_and_every_link_and_image_works(self):
        self.assertEqual(len(self.html), 7 + len(PICTURES))  # an index per folder, a page per picture
        for how, report in self.each_report():
            self.assertEqual(report["broken"], [], how)
            self.assertEqual(sorted(page["file"] for page in report["pages"]), self.html, how)
            for page in report["pages"]:
                self.assertEqual(page["unloaded"], [], f"{page['file']} over {how}")

    def test_the_trail_leads_back_up(self):
        for how, report in self.each_report():
            pages = {page["file"]: page for page in report["pages"]}
            self.assertEqual(pages["2026/Rome #1/page1.html"]["trail"],
                             [["Home", "index.html"], ["2026", "2026/index.html"],
                              ["Rome #1", "2026/Rome #1/index.html"]], how)
            self.assertEqual(pages["2026/Été 50%/index.html"]["trail"],
                             [["Home", "index.html"], ["2026", "2026/index.html"], ["Été 50%", None]], how)
            self.assertEqual(pages["index.html"]["trail"], [["Home", None]], how)
            top = pages["index.html"]["links"]
            self.assertEqual(top[:2], ["2026/index.html", "notes/index.html"], how)

    def test_axe_finds_nothing_on_a_sub_album_index(self):
        for how, report in self.each_report():
            self.assertEqual(report["axe"], [], how)

    def test_the_w3c_checker_finds_nothing(self):
        self.assertEqual(modern_browser.validate([self.album / name for name in self.html]), [])


if __name__ == "__main__":
    unittest.main()
