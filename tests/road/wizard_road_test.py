#!/usr/bin/env python3
"""The whole road through the real wizard on a real X display, as a person
walks it: "New Photo Album", author and title, three pictures chosen in the real
picture dialog and previewed, a new album folder chosen in the real folder
browser, "Create"; then the album is walked in headless Chromium, the wizard is
closed and "Exit" ends the program. A second road meets two error boxes, one
for a picture that is none and one for "Create" before a folder is chosen,
and closes the wizard after them.

Usage: wizard_road_test.py PROGRAM_FOLDER SHOT_FOLDER
"""
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import album_browser  # noqa: E402
import fixtures  # noqa: E402
from xsession import XSession, have_display_tools  # noqa: E402

PROGRAM_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("bin")
SHOTS = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("road-shots")
TITLE = "Holiday & <friends>"
AUTHOR = "Zoe Smith"

# Client coordinates of the controls, from the window layouts.
NEW_PHOTO_ALBUM = (2 + 8 + 2 + 8 + 96, 2 + 8 + 2 + 40 + 12)
EXIT = (2 + 8 + 2 + 56 + 56, 2 + 8 + 2 + 96 + 12)
NOTEBOOK = (8, 8)


def on_page(x, y):
    return NOTEBOOK[0] + x, NOTEBOOK[1] + y


AUTHOR_BOX = on_page(8 + 50, 64 + 10)
TITLE_BOX = on_page(8 + 50, 168 + 10)
CONTINUE_1 = on_page(216 + 37, 216 + 12)
ADD_PHOTOS = on_page(232 + 37, 64 + 12)
CONTINUE_2 = on_page(144 + 37, 224 + 12)
FOLDER_BUTTON = on_page(16 + 216, 64 + 12)
CREATE = on_page(384 + 37, 224 + 12)
PREVIEW_SPOT = on_page(232 + 12, 96 + 12)  # inside the preview, clear of the bevel


def list_entry(index):
    # Panel1's sunken border (2) and the list's own line (1), item height 13.
    return on_page(16 + 2 + 1 + 30, 64 + 2 + 1 + 13 * index + 6)


# What the top-left corner of each picture looks like in the preview.
EXPECTED_PREVIEW = [(255, 0, 0), (0, 0, 255), (0, 128, 0)]


def close(colour, expected, slack=60):
    return all(abs(a - b) <= slack for a, b in zip(colour, expected))


@unittest.skipUnless(have_display_tools(), "Xvfb, openbox, xdotool, xwininfo or ImageMagick missing")
class WizardRoad(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="wizard-road-")
        self.root = Path(self.tmp.name)
        # The program runs from a program folder of its own, so its scratch
        # copies do not land in the build tree.
        self.program = self.root / "program"
        self.program.mkdir()
        for name in ("velumbra", "left.bmp", "right.bmp"):
            shutil.copy2(PROGRAM_FOLDER / name, self.program / name)
        self.pictures = fixtures.make_pictures(self.root / "pictures")
        self.cwd = self.root / "cwd"
        self.cwd.mkdir()
        self.x = XSession().__enter__()

    def tearDown(self):
        self.x.__exit__(None, None, None)
        self.tmp.cleanup()

    def shot(self, name):
        return self.x.screenshot(SHOTS / f"{self._testMethodName}-{name}.png")

    def start(self):
        proc = self.x.start(str(self.program / "velumbra"), cwd=str(self.cwd))
        main = self.x.find_window("Velumbra")
        time.sleep(0.5)
        return proc, main

    def open_wizard(self, main):
        self.x.click(main, *NEW_PHOTO_ALBUM)
        wizard = self.x.find_window("New Photo Album")
        self.assertTrue(self.x.wait_for(lambda: self.x.is_iconified(main), 5), "main window not iconified")
        self.assertEqual(wizard, self.x.wait_for(lambda: self.x.active_window() == wizard and wizard, 5))
        return wizard

    def choose_pictures(self, wizard, pictures):
        self.x.click(wizard, *ADD_PHOTOS)
        self.x.find_window("Open")
        time.sleep(0.5)
        self.x.type(str(pictures[0].parent) + "/")
        self.x.key("Return")
        time.sleep(0.5)
        self.x.type(" ".join(f'"{p.name}"' for p in pictures))
        self.x.key("Return")
        self.assertTrue(self.x.wait_for(lambda: not self.x.windows_named("Open"), 5), "picture dialog stayed")

    def error_box_title(self, name):
        """Waits for the error box, keeps its title bar, and presses OK."""
        box = self.x.find_window("velumbra")
        time.sleep(0.5)
        title = self.x.title_bar(self.shot(name), box)
        self.x.key("Return")
        self.assertTrue(self.x.wait_for(lambda: not self.x.window_exists(box), 5), "error box stayed")
        return title

    def choose_folder(self, wizard, folder):
        before = set(self.x.windows_named(".*", regex=True))
        self.x.click(wizard, *FOLDER_BUTTON)
        dialog = self.x.wait_for(lambda: next(iter(set(self.x.windows_named(".*", regex=True)) - before), None))
        self.assertTrue(dialog, "no folder browser")
        time.sleep(0.5)
        self.shot("folder-browser")
        self.x.key("ctrl+a")
        self.x.type(str(folder))
        self.x.key("Return")
        self.assertTrue(self.x.wait_for(lambda: not self.x.window_exists(dialog), 5), "folder browser stayed")

    def test_whole_road(self):
        proc, main = self.start()
        self.shot("main")
        wizard = self.open_wizard(main)
        self.shot("page1")
        self.x.type(TITLE)  # the title box has the focus first
        self.x.click(wizard, *AUTHOR_BOX)
        self.x.type(AUTHOR)
        self.x.click(wizard, *CONTINUE_1)
        self.choose_pictures(wizard, self.pictures)
        for index, expected in enumerate(EXPECTED_PREVIEW):
            self.x.click(wizard, *list_entry(index))
            # The preview is checked until it shows the picture (a slow build,
            # under the sanitizers, may take a moment to decode and paint).
            seen = []

            def preview_shows_it():
                shot = self.shot(f"preview{index}")
                wx, wy, _, _ = self.x.geometry(wizard)
                seen.append(self.x.pixel(shot, wx + PREVIEW_SPOT[0], wy + PREVIEW_SPOT[1]))
                return close(seen[-1], expected)

            self.assertTrue(self.x.wait_for(preview_shows_it, 10, 0.3),
                            f"preview {index}: {seen[-1]}, expected near {expected}")
        self.assertTrue((self.program / "temp.jpg").exists())
        self.x.click(wizard, *CONTINUE_2)
        album = self.root / "album"
        album.mkdir()
        self.choose_folder(wizard, album)
        self.shot("page3")
        self.x.click(wizard, *CREATE)
        time.sleep(1)
        self.shot("created")

        names = sorted(p.name for p in album.iterdir())
        self.assertEqual(sorted(["left.bmp", "right.bmp", "page0.html", "page1.html", "page2.html"]
                                + [p.name for p in self.pictures]), names)
        for picture in self.pictures:
            self.assertEqual(picture.read_bytes(), (album / picture.name).read_bytes())
        for walk in (album_browser.walk_over_file, album_browser.walk_over_http):
            self.assertEqual([], album_browser.check_walk(walk(album), len(self.pictures), TITLE))

        self.x.key("alt+F4")  # closes the wizard, which only hides it
        self.assertTrue(self.x.wait_for(lambda: not self.x.is_iconified(main), 5), "main window not restored")
        self.assertIsNone(proc.poll())
        self.x.click(main, *EXIT)
        self.assertEqual(0, proc.wait(10))

    def test_error_boxes_show_their_caption_and_closing_the_wizard_keeps_the_program(self):
        broken = self.root / "pictures" / "broken.jpg"
        broken.write_bytes(b"no picture")
        proc, main = self.start()
        wizard = self.open_wizard(main)
        self.x.type(TITLE)
        self.x.click(wizard, *CONTINUE_1)
        self.choose_pictures(wizard, [broken])
        self.x.click(wizard, *list_entry(0))
        short = self.error_box_title("error-box-short")  # "JPEG error #53."
        self.x.click(wizard, *CONTINUE_2)
        self.x.click(wizard, *CREATE)
        long = self.error_box_title("error-box-long")  # no folder chosen
        self.assertIsNone(proc.poll(), "the program ended after the errors")
        self.assertEqual([], list(self.cwd.iterdir()), "something was written")

        # The caption as the wide box shows it: the white text of its title
        # bar, clear of the icon on the left and the buttons on the right.
        text = long.bounds(lambda rgb: min(rgb) >= 235, 30, long.width - 90)
        self.assertIsNotNone(text, "no caption in the wide box's title bar")
        caption = long.crop(text[0], 0, text[2], long.height)
        self.assertIsNotNone(short.find(caption), "the short message's box cuts its caption")

        # Closing the wizard after the error boxes only hides it.
        self.x.key("alt+F4")
        self.assertTrue(self.x.wait_for(lambda: not self.x.is_iconified(main), 5), "main window not restored")
        time.sleep(0.5)
        self.assertIsNone(proc.poll(), "closing the wizard ended the program")
        self.assertFalse(self.x.window_exists(wizard), "the wizard stayed")
        self.shot("closed")
        # Everything entered is still there: the wizard comes back on page 3.
        self.assertEqual(wizard, self.open_wizard(main))
        self.x.click(wizard, *CREATE)
        self.error_box_title("error-box-again")
        self.x.key("alt+F4")
        self.assertTrue(self.x.wait_for(lambda: not self.x.is_iconified(main), 5), "main window not restored")
        self.x.click(main, *EXIT)
        self.assertEqual(0, proc.wait(10))


if __name__ == "__main__":
    unittest.main(verbosity=2)
