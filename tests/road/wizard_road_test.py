#!/usr/bin/env python3
"""The whole road through the built wizard on a real X display, as a person
walks it: "New Photo Album", author and title, three pictures chosen in the
real picture dialog and previewed, a new album folder chosen in the real
folder browser, "Create"; then the album is walked in headless Chromium, the
wizard is closed and "Exit" ends the program. A second road meets two error
boxes, one for a picture that is none and one for "Create" before a folder is
chosen, and closes the wizard after them.

Usage: wizard_road_test.py PROGRAM_FOLDER SHOT_FOLDER
"""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import fixtures  # noqa: E402
from wizard_road import CONTINUE_1, CONTINUE_2, CREATE, TITLE, WizardRoadCase, list_entry  # noqa: E402
from xsession import XSession, have_display_tools  # noqa: E402

PROGRAM_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("bin")
SHOTS = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("road-shots")


@unittest.skipUnless(have_display_tools(), "Xvfb, openbox, xdotool, xwininfo or ImageMagick missing")
class WizardRoad(WizardRoadCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="wizard-road-")
        self.addCleanup(self.tmp.cleanup)
        self.root = Path(self.tmp.name)
        self.shots = SHOTS
        # The program runs from a program folder of its own, so its scratch
        # copies do not land in the build tree.
        self.program = self.root / "program"
        self.program.mkdir()
        for name in ("velumbra", "left.bmp", "right.bmp"):
            shutil.copy2(PROGRAM_FOLDER / name, self.program / name)
        self.pictures = fixtures.make_pictures(self.root / "pictures")
        self.cwd = self.root / "cwd"
        self.cwd.mkdir()
        self.x = self.enterContext(XSession())

    def launch(self):
        return self.x.start(str(self.program / "velumbra"), cwd=str(self.cwd))

    def test_whole_road(self):
        album = self.root / "album"
        album.mkdir()
        # A writable program folder keeps the scratch copies.
        self.walk_whole_road(self.pictures, album, self.program)

    # Under openbox's usual title layout the main window still shows a
    # maximise button between minimise and close, as a placeholder that does
    # nothing; what counts is that the window manager knows the window
    # cannot be maximised or resized.
    def test_only_the_wizard_can_be_maximised_or_resized(self):
        proc, main = self.start()
        actions = self.x.allowed_actions(main)
        self.assertLessEqual({"MINIMIZE", "CLOSE", "MOVE"}, actions)
        self.assertEqual(set(), {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"} & actions)
        before = self.x.geometry(main)
        self.x.double_click_title(main)  # returns once the window manager has handled it
        self.assertEqual(before, self.x.geometry(main))
        self.assertNotIn("MAXIMIZED", self.x.window_state(main))
        wizard = self.open_wizard(main)
        self.assertLessEqual({"MINIMIZE", "CLOSE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"},
                             self.x.allowed_actions(wizard))
        self.x.double_click_title(wizard)
        self.x.wait_window_state(wizard, "MAXIMIZED_VERT", "the wizard to be maximised")
        self.close_wizard(wizard, main)
        self.exit_program(proc, main)

    def test_error_boxes_show_their_caption_and_closing_the_wizard_keeps_the_program(self):
        broken = self.root / "pictures" / "broken.jpg"
        broken.write_bytes(b"no picture")
        proc, main = self.start()
        wizard = self.open_wizard(main)
        self.x.type(wizard, TITLE)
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

        # Closing the wizard after the error boxes only hides it. The program
        # goes on (the session fails any wait at once when it ends), and
        # everything entered is still there: the wizard comes back on page 3.
        self.close_wizard(wizard, main)
        self.shot("closed")
        self.assertEqual(wizard, self.open_wizard(main))
        self.x.click(wizard, *CREATE)
        self.error_box_title("error-box-again")
        self.close_wizard(wizard, main)
        self.exit_program(proc, main)


if __name__ == "__main__":
    unittest.main(verbosity=2)
