#!/usr/bin/env python3
"""The modern album (velumbra-album --theme modern) as its readers get it in
Chromium, at a small phone's, a phone's and a desktop's width, in light and
in dark, over file:// and from a case-sensitive web server: no page scrolls
sideways, each picture lies inside the window and is never shown larger
than it is, every image loads, the pages link their neighbours and the
index with links large enough to tap, Tab goes through them in reading
order, the arrow keys and a swipe turn the pages, the index takes its
double thumbnails on a screen of two device pixels to a CSS pixel, and
axe-core's WCAG 2 A and AA rules find nothing. The W3C checker finds no
error or warning in any page or the index."""
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import unquote
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import modern_browser  # noqa: E402

VELUMBRA_ALBUM = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("velumbra-album")
TITLE = "Señor’s <summer> & sea"
BACKGROUNDS = {"light": "rgb(245, 245, 242)", "dark": "rgb(18, 18, 18)"}

# (file name, ImageMagick drawing, sidecar text or None, the caption shown).
PICTURES = [
    ("harbour #1.jpg", ["-size", "1800x1200", "-seed", "4", "plasma:fractal"], None, None),
    ("tall.jpg", ["-size", "600x900", "gradient:navy-gold"], "Lighthouse\n", "Lighthouse"),
    ("café.png", ["-size", "300x200", "gradient:orange-purple"], "Café terrace\nTwo tables,\nthree chairs.\n",
     "Café terrace"),
    ("wide.gif", ["-size", "2400x300", "gradient:green-white"], None, None),
]
COUNT = len(PICTURES)


class ModernAlbum(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="modern-album-")
        root = Path(cls.tmp.name)
        (root / "pictures").mkdir()
        listed = []
        for name, drawing, sidecar, _ in PICTURES:
            subprocess.run(["convert", *drawing, str(root / "pictures" / name)], check=True)
            if sidecar:
                (root / "pictures" / (Path(name).stem + ".txt")).write_text(sidecar, encoding="utf-8")
            listed.append(str(root / "pictures" / name))
        cls.album = root / "album"
        cls.album.mkdir()
        subprocess.run([str(VELUMBRA_ALBUM), "--output", str(cls.album), "--title", TITLE, "--author", "Zoë",
                        "--theme", "modern", "--thumb-size", "160", "--", *listed], check=True)
        cls.reports = {scheme: modern_browser.read_back(cls.album, COUNT, scheme == "dark")
                       for scheme in BACKGROUNDS}
        cls.reports["light over HTTP"] = modern_browser.read_back_over_http(cls.album, COUNT)
        cls.reports["light at 2x"] = modern_browser.read_back(cls.album, COUNT, False, scale=2)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def each_report(self):
        """Both reports, each checked to be whole and read in its scheme."""
        for scheme, report in self.reports.items():
            self.assertIsNone(report["error"], scheme)
            self.assertEqual(report["scheme"], scheme.split()[0])
        return self.reports.items()

    def test_every_view_fits_its_window_and_loads_every_image(self):
        for scheme, report in self.each_report():
            self.assertEqual(len(report["views"]), len(modern_browser.WINDOWS) * (COUNT + 1))
            for view in report["views"]:
                at = f"{view['file']} at {view['width']} px in {scheme}"
                self.assertLessEqual(view["scrollWidth"], view["clientWidth"], at)
                self.assertEqual(view["background"], BACKGROUNDS[scheme.split()[0]], at)
                self.assertTrue(view["images"], at)
                for image in view["images"]:
                    self.assertGreater(image["natural"][0], 0, f"{at}: {image['src']} did not load")
                    self.assertLessEqual(image["box"]["right"], view["clientWidth"] + 0.5, f"{at}: {image['src']}")

    def test_the_index_takes_the_double_thumbnails_on_a_sharp_screen(self):
        for scheme, report in self.each_report():
            suffix = "@2x.jpeg" if scheme.endswith("2x") else ".jpg"
            for view in report["views"]:
                if view["file"] == "index.html":
                    shown = [unquote(image["current"]).rsplit("/", 1)[-1] for image in view["images"]]
                    self.assertEqual(shown, [name + suffix for name, _, _, _ in PICTURES],
                                     f"index at {view['width']} px, {scheme}")

    def test_a_page_shows_its_picture_inside_the_window_never_enlarged(self):
        for scheme, report in self.each_report():
            for view in report["views"]:
                if view["file"] == "index.html":
                    continue
                at = f"{view['file']} at {view['width']} px in {scheme}"
                n = int(view["file"][4:-5])
                name, _, _, caption = PICTURES[n]
                [image] = view["images"]
                self.assertEqual((image["src"], image["alt"]), (name, caption or name), at)
                shown = image["box"]
                self.assertGreaterEqual(shown["left"], 0, at)
                self.assertLessEqual(shown["bottom"], view["innerHeight"] + 0.5, at)
                self.assertLessEqual(shown["width"], image["natural"][0] + 0.5, at)
                self.assertEqual(view["title"], f"{TITLE} – {caption or name} ({n + 1} of {COUNT})", at)

    def test_pages_link_neighbours_and_index_in_tab_order_large_enough_to_tap(self):
        for scheme, report in self.each_report():
            for view in report["views"]:
                at = f"{view['file']} at {view['width']} px in {scheme}"
                if view["file"] == "index.html":
                    expected = [f"page{n}.html" for n in range(COUNT)]
                else:
                    n = int(view["file"][4:-5])
                    expected = ([f"page{n - 1}.html"] if n > 0 else []) + ["index.html"] + (
                        [f"page{n + 1}.html"] if n < COUNT - 1 else [])
                    rels = {link["rel"]: link["href"] for link in view["links"] if link["rel"]}
                    self.assertEqual(rels, {rel: f"page{n + step}.html" for rel, step in (("prev", -1), ("next", 1))
                                            if 0 <= n + step < COUNT}, at)
                    for link in view["links"]:
                        self.assertGreaterEqual(min(link["box"]["width"], link["box"]["height"]), 44,
                                                f"{at}: {link['text']}")
                self.assertEqual([href for href, _ in view["tabOrder"]], expected, at)
                self.assertEqual({index for _, index in view["tabOrder"]}, {0}, at)

    def test_arrow_keys_and_a_swipe_turn_the_pages(self):
        for _, report in self.each_report():
            moves = [(m["what"], m["from"], m["to"]) for m in report["moves"]]
            self.assertEqual(moves, [("ArrowRight", "page1.html", "page2.html"),
                                     ("ArrowLeft", "page1.html", "page0.html"),
                                     ("swipe left", "page1.html", "page2.html"),
                                     ("swipe right", "page1.html", "page0.html"),
                                     ("short swipe", "page1.html", None),
                                     ("ArrowLeft", "page0.html", None)])

    def test_axe_finds_nothing_on_the_index_and_the_pages(self):
        for scheme, report in self.each_report():
            self.assertEqual(len(report["axe"]), 2 * (COUNT + 1))
            for audit in report["axe"]:
                self.assertEqual(audit["violations"], [], f"{audit['file']} at {audit['width']} px in {scheme}")

    def test_the_w3c_checker_finds_nothing(self):
        files = sorted(self.album.glob("*.html"))
        self.assertEqual(len(files), COUNT + 1)
        self.assertEqual(modern_browser.validate(files), [])


if __name__ == "__main__":
    unittest.main()
