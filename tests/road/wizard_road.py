"""Driving the real wizard on a real X display as a person does: the places
of its controls, the steps of a road through it, and the whole road from
"New Photo Album" to "Exit". The tests of the built program
(wizard_road_test.py) and of the installed package (installed_road_test.py)
share them."""
import fcntl
import os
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


def locked(folder):
    """Whether a run of the album holds the folder's lock."""
    handle = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(handle, fcntl.LOCK_SH | fcntl.LOCK_NB)
        return False
    except BlockingIOError:
        return True
    finally:
        os.close(handle)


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
        """Starts the program; returns its process and its main window, once
        the window manager has made that window the active one."""
        proc = self.launch()
        main = self.x.find_window("Velumbra")
        self.x.focus(main)
        return proc, main

    def open_wizard(self, main):
        self.x.click(main, *NEW_PHOTO_ALBUM)
        wizard = self.x.find_window("New Photo Album")
        self.x.wait_iconified(main, "the main window")
        self.x.focus(wizard)
        return wizard

    def close_wizard(self, wizard, main):
        """Alt+F4 on the wizard, which only hides it; returns once the main
        window is back."""
        self.x.key(wizard, "alt+F4")
        self.x.wait_closed(wizard, "the wizard")
        self.x.wait_restored(main, "the main window")

    def exit_program(self, proc, main):
        """"Exit" in the main window; the program ends with exit code 0."""
        self.x.click(main, *EXIT)
        self.assertEqual(0, self.x.wait_for_exit(proc, "the program to end after \"Exit\""))

    def choose_pictures(self, wizard, pictures):
        self.x.click(wizard, *ADD_PHOTOS)
        dialog = self.x.find_window("Open")
        self.x.type(dialog, str(pictures[0].parent) + "/")
        self.x.key(dialog, "Return")
        self.x.type(dialog, " ".join(f'"{p.name}"' for p in pictures))
        self.x.key(dialog, "Return")
        self.x.wait_gone("Open", "the picture dialog")

    def error_box_title(self, name):
        """Waits for the error box, keeps its title bar, and presses OK."""
        box = self.x.find_window("velumbra")
        self.x.focus(box)
        # The window manager draws the caption in white on the active title
        # bar; the picture is kept once the caption is there.
        title = self.x.wait_until(
            "the error box's caption to be drawn", lambda: self.x.title_bar(self.shot(name), box),
            lambda bar: bar.bounds(lambda rgb: min(rgb) >= 235, 30, bar.width - 90) is not None,
            seen=lambda bar: f"no white text in its {bar.width} x {bar.height} title bar")
        self.x.key(box, "Return")
        self.x.wait_closed(box, "the error box")
        return title

    def choose_folder(self, wizard, folder):
        before = self.x.windows_named(".+", regex=True)
        self.x.click(wizard, *FOLDER_BUTTON)
        dialog = self.x.find_new_window(before, "the folder browser")
        self.x.focus(dialog)
        self.shot("folder-browser")
        self.x.key(dialog, "ctrl+a")
        self.x.type(dialog, str(folder))
        self.x.key(dialog, "Return")
        self.x.wait_closed(dialog, "the folder browser")

    def create_album(self, wizard, album, expected):
        """"Create", and waits until the album is written: the folder holds
        just the expected names and the program has let go of the folder's
        lock, which it holds from before the first file until after the last."""
        self.x.click(wizard, *CREATE)
        self.x.wait_until(f"the album in {album}", lambda: (sorted(p.name for p in album.iterdir()), locked(album)),
                          lambda state: state == (sorted(expected), False),
                          seen=lambda state: f"files {state[0]}, folder {'locked' if state[1] else 'not locked'}")

    def walk_whole_road(self, pictures, album, scratch_folder):
        """The whole road, from the main window to "Exit", with pictures of
        fixtures.PICTURES into the empty album folder; the preview's scratch
        copies are expected in scratch_folder."""
        proc, main = self.start()
        self.shot("main")
        wizard = self.open_wizard(main)
        self.shot("page1")
        self.x.type(wizard, TITLE)  # the title box has the focus first
        self.x.click(wizard, *AUTHOR_BOX)
        self.x.type(wizard, AUTHOR)
        self.x.click(wizard, *CONTINUE_1)
        self.choose_pictures(wizard, pictures)
        for index, expected in enumerate(EXPECTED_PREVIEW):
            self.x.click(wizard, *list_entry(index))

            # The preview is looked at until it shows the picture (a slow
            # build, under the sanitizers or on a busy machine, may take a
            # while to decode and paint).
            def preview_colour():
                shot = self.shot(f"preview{index}")
                wx, wy, _, _ = self.x.geometry(wizard)
                return self.x.pixel(shot, wx + PREVIEW_SPOT[0], wy + PREVIEW_SPOT[1])

            self.x.wait_until(f"preview {index} to show a colour near {expected}", preview_colour,
                              lambda colour: close(colour, expected), seen=lambda colour: f"colour {colour}")
        for scratch in ("temp.jpg", "temp.bmp", "temp.GIF"):
            self.assertTrue((scratch_folder / scratch).exists(), f"no {scratch} in {scratch_folder}")
        self.x.click(wizard, *CONTINUE_2)
        self.choose_folder(wizard, album)
        self.shot("page3")
        self.create_album(wizard, album, [".velumbra-record", "left.bmp", "right.bmp", "page0.html", "page1.html",
                                          "page2.html"] + [p.name for p in pictures])
        self.shot("created")

        for picture in pictures:
            self.assertEqual(picture.read_bytes(), (album / picture.name).read_bytes())
        for walk in (album_browser.walk_over_file, album_browser.walk_over_http):
            self.assertEqual([], album_browser.check_walk(walk(album), len(pictures), TITLE))

        self.close_wizard(wizard, main)
        self.assertIsNone(proc.poll())
        self.exit_program(proc, main)
