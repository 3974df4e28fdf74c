"""Driving the real wizard on a real X display as a person does: the places
of its controls, the steps of a road through it, and the whole road from
"New Photo Album" to "Exit". The tests of the built program
(wizard_road_test.py) and of the installed package (installed_road_test.py)
share them."""
import time
import unittest

import album_browser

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
EXPECTED_PREVIEW = [(0, 0, 255), (0, 128, 0), (255, 0, 0)]


def close(colour, expected, slack=60):
    return all(abs(a - b) <= slack for a, b in zip(colour, expected))


class WizardRoadCase(unittest.TestCase):
    """The steps; a test class sets self.x (an XSession) and self.shots (the
    screenshot folder) and says how the program starts (launch)."""

    def shot(self, name):
        return self.x.screenshot(self.shots / f"{self._testMethodName}-{name}.png")

    def launch(self):
        """Starts the program; returns its process."""
        raise NotImplementedError

    def start(self):
        proc = self.launch()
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

    def walk_whole_road(self, pictures, album, scratch_folder):
        """The whole road, from the main window to "Exit", with pictures of
        fixtures.PICTURES into the empty album folder; the preview's scratch
        copies are expected in scratch_folder."""
        proc, main = self.start()
        self.shot("main")
        wizard = self.open_wizard(main)
        self.shot("page1")
        self.x.type(TITLE)  # the title box has the focus first
        self.x.click(wizard, *AUTHOR_BOX)
        self.x.type(AUTHOR)
        self.x.click(wizard, *CONTINUE_1)
        self.choose_pictures(wizard, pictures)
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
        for scratch in ("temp.jpg", "temp.bmp", "temp.GIF"):
            self.assertTrue((scratch_folder / scratch).exists(), f"no {scratch} in {scratch_folder}")
        self.x.click(wizard, *CONTINUE_2)
        self.choose_folder(wizard, album)
        self.shot("page3")
        self.x.click(wizard, *CREATE)
        time.sleep(1)
        self.shot("created")

        names = sorted(p.name for p in album.iterdir())
        self.assertEqual(sorted(["left.bmp", "right.bmp", "page0.html", "page1.html", "page2.html"]
                                + [p.name for p in pictures]), names)
        for picture in pictures:
            self.assertEqual(picture.read_bytes(), (album / picture.name).read_bytes())
        for walk in (album_browser.walk_over_file, album_browser.walk_over_http):
            self.assertEqual([], album_browser.check_walk(walk(album), len(pictures), TITLE))

        self.x.key("alt+F4")  # closes the wizard, which only hides it
        self.assertTrue(self.x.wait_for(lambda: not self.x.is_iconified(main), 5), "main window not restored")
        self.assertIsNone(proc.poll())
        self.x.click(main, *EXIT)
        self.assertEqual(0, proc.wait(10))
