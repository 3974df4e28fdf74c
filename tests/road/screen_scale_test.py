#!/usr/bin/env python3
"""The built program on a screen scaled to 200 % (QT_SCALE_FACTOR=2) beside
the same program at 100 %, on Xvfb with openbox: the main window and the
first two pages of the wizard, with pictures chosen in the real picture
dialog. At 200 % every caption is drawn at the screen's pixels with smoothed
edges (more than two colours in its ink, where 100 % has exactly two for a
label), stands where it stands at 100 % and is cut by nothing; every rounded
button shows its whole frame with rounded corners, the push buttons and text
boxes their edges; the list's text is smoothed; and the preview shows a
picture of one-pixel stripes at the screen's pixels. Two more tests do the
same for the main window and page 1 at 150 %, and for the main window scaled
by the desktop's font resolution (Xft.dpi 192) instead.

The windows at 200 % are kept in the shot folder as main-window-2x.png and
wizard-page2-2x.png (and at 100 % as -1x), framed as the README shows them.

Usage: screen_scale_test.py PROGRAM_FOLDER SHOT_FOLDER
"""
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import fixtures  # noqa: E402
from wizard_road import CONTINUE_1, WizardRoadCase, close, list_entry  # noqa: E402
from xsession import Image, XSession, have_display_tools  # noqa: E402

PROGRAM_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("bin")
SHOTS = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("road-shots")
LAYOUTS = Path(__file__).resolve().parents[2] / "resources" / "layouts"

# The captioned controls and how far in from their edges their caption
# lies: left, top, right, bottom (the rounded button's lamp on the left and
# its rounded corners, the frames and focus marks around).
CAPTION_INSETS = {"TLabel": (0, 0, 0, 0), "TButton": (5, 5, 5, 5), "TOButton": (16, 3, 10, 3)}
ROUNDED_FRAME = [(0xC0, 0xC0, 0xC0), (0x80, 0x80, 0x80)]  # BorderColor, ActiveBorderColor (hot)


# ---- The controls of a layout, placed in their window's client area ---------------------------

class Control:
    def __init__(self, name, kind, parent):
        self.name, self.kind, self.parent = name, kind, parent
        self.props, self.children = {}, []

    def number(self, key):
        return int(self.props.get(key, "0"))

    def inset(self):
        """How far in the client area of a container begins."""
        if self.kind == "TPanel" and self.props.get("BorderStyle") == "bsSingle":
            return 2
        if self.kind == "TJvStaticText" and self.props.get("BevelKind", "bkNone") != "bkNone":
            return 2
        return 0

    def origin(self):
        """The top-left corner in the window's client area."""
        if self.parent is None:
            return 0, 0
        x, y = self.parent.origin()
        inset = self.parent.inset()
        return x + inset + self.number("Left"), y + inset + self.number("Top")

    def bounds(self, scale):
        x, y = self.origin()
        return (round(x * scale), round(y * scale),
                round(self.number("Width") * scale), round(self.number("Height") * scale))

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def read_layout(name):
    root, current = None, None
    for raw in (LAYOUTS / name).read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if match := re.fullmatch(r"object (?:(\w+): )?(\w+)", line):
            control = Control(match.group(1) or "", match.group(2), current)
            if current:
                current.children.append(control)
            root = root or control
            current = control
        elif line == "end":
            current = current.parent
        elif match := re.fullmatch(r"([\w.]+) = (.*)", line):
            value = match.group(2)
            if value.startswith("'"):
                value = value[1:-1].replace("''", "'")
            current.props[match.group(1)] = value
    return root


MAIN = read_layout("Unit1.layout")
WIZARD = read_layout("Unit2.layout")
PAGES = [c for c in WIZARD.walk() if c.kind == "TPage"]


def preview_region(scale):
    """The preview's inside, clear of the bevel over its edge."""
    x, y, width, height = named(WIZARD, "Image2").bounds(scale)
    edge = round(2 * scale)
    return x + edge, y + edge, width - 2 * edge, height - 2 * edge


def captioned(layout_part):
    return [c for c in layout_part.walk() if c.kind in CAPTION_INSETS and c.props.get("Caption")]


def named(layout_part, name):
    return next(c for c in layout_part.walk() if c.name == name)


# ---- Looking at pixels --------------------------------------------------------------------------

class Ink:
    """A caption's ink in a control: its bounding box in the client area and
    the colours in that box. The background is the region's commonest colour;
    a focus mark (the background inverted) is not ink, unless the region
    holds none."""

    def __init__(self, client, region, inset, focus_mark=True):
        x, y, width, height = region
        left, top, right, bottom = inset
        self.area = (x + left, y + top, width - left - right, height - top - bottom)
        crop = client.crop(*self.area)
        pixels = [crop.rgb(i, j) for j in range(crop.height) for i in range(crop.width)]
        self.background = Counter(pixels).most_common(1)[0][0]
        focus = tuple(255 - c for c in self.background) if focus_mark else None
        inked = [(i, j) for j in range(crop.height) for i in range(crop.width)
                 if crop.rgb(i, j) not in (self.background, focus)]
        self.box = None
        self.colours = set()
        if inked:
            xs, ys = [p[0] for p in inked], [p[1] for p in inked]
            self.box = (self.area[0] + min(xs), self.area[1] + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
            self.colours = {crop.rgb(i, j) for j in range(min(ys), max(ys) + 1) for i in range(min(xs), max(xs) + 1)
                            if crop.rgb(i, j) != focus}

    def __repr__(self):
        return f"ink {self.box} in {self.area}, {len(self.colours)} colours"


def blocks_all_doubled(client, region):
    """Whether every aligned 2 x 2 block of the region is of one colour."""
    x, y, width, height = region
    for j in range(y - y % 2 + 2, y + height - 1, 2):
        for i in range(x - x % 2 + 2, x + width - 1, 2):
            if len({client.rgb(i, j), client.rgb(i + 1, j), client.rgb(i, j + 1), client.rgb(i + 1, j + 1)}) > 1:
                return False
    return True


def stripe_changes(client, region):
    """How often the colour changes from one pixel to the next along the
    middle row of the region, per pixel."""
    x, y, width, height = region
    row = y + height // 2
    changes = sum(client.rgb(i, row) != client.rgb(i + 1, row) for i in range(x, x + width - 1))
    return changes / (width - 1)


def make_stripes(path: Path, width, height):
    """A BMP of one-pixel black and white columns."""
    subprocess.run(["convert", "-size", f"{width}x{height}", "xc:", "-fx", "i%2", f"BMP3:{path}"], check=True)
    return path


class ScaledSession(XSession):
    """An X display whose clicks are given in the layouts' pixels and land
    on the screen's, for a program at the given scale."""

    scale = 1.0

    def click(self, window, x, y, button=1):
        super().click(window, round(x * self.scale), round(y * self.scale), button)

    def park_pointer(self):
        """Moves the pointer to the screen's corner, off every button."""
        self._run("xdotool", "mousemove", "0", "0")

    def set_xft_dpi(self, dpi):
        """The desktop's font resolution, as xrdb sets it for programs that
        start afterwards."""
        self._run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")


@unittest.skipUnless(have_display_tools(), "Xvfb, openbox, xdotool, xwininfo or ImageMagick missing")
class ScreenScale(WizardRoadCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="screen-scale-")
        self.root = Path(self.tmp.name)
        self.shots = SHOTS
        self.program = self.root / "program"
        self.program.mkdir()
        for name in ("velumbra", "left.bmp", "right.bmp"):
            shutil.copy2(PROGRAM_FOLDER / name, self.program / name)
        self.pictures = fixtures.make_pictures(self.root / "pictures")
        # The preview box is 225 x 153: at 200 % the stripes fill it one to one.
        self.pictures.append(make_stripes(self.root / "pictures" / "stripes.bmp", 450, 306))
        self.x = None
        self.xft_dpi = None

    def tearDown(self):
        if self.x:
            self.x.__exit__(None, None, None)
        self.tmp.cleanup()

    def launch(self):
        scaled = {} if self.xft_dpi else {"QT_SCALE_FACTOR": str(self.x.scale)}
        return self.x.start(str(self.program / "velumbra"), cwd=str(self.root), env=scaled)

    # ---- One walk at one scale: what each window looks like ---------------------------------------

    def client(self, window, name):
        shot = self.shot(f"{name}-{self.x.scale:g}x")
        x, y, width, height = self.x.geometry(window)
        return shot, Image.grab(shot, x, y, width, height)

    def framed(self, shot, window, name):
        """Keeps the window with its frame, as the README shows windows."""
        x, y, width, height = self.x.geometry(window)
        left, right, top, bottom = self.x.frame_extents(window)
        subprocess.run(["convert", str(shot), "-crop", f"{width + left + right}x{height + top + bottom}"
                        f"+{x - left}+{y - top}", "+repage", str(self.shots / f"{name}-{self.x.scale:g}x.png")],
                       check=True)

    def painted(self, window, name, controls, more=lambda client: True):
        """Waits until every caption of the controls shows ink (and more
        holds); returns the client area then, with each control's ink."""
        seen = {}

        def ready():
            shot, client = self.client(window, name)
            seen["shot"], seen["client"] = shot, client
            seen["inks"] = {c.name: Ink(client, c.bounds(self.x.scale), self.caption_inset(c)) for c in controls}
            return all(ink.box for ink in seen["inks"].values()) and more(client)

        self.x.wait_until(f"{name} at {self.x.scale:g}x to be painted", ready,
                          seen=lambda _: f"inks {seen.get('inks')}")
        return seen["shot"], seen["client"], seen["inks"]

    def caption_inset(self, control):
        return tuple(round(v * self.x.scale) for v in CAPTION_INSETS[control.kind])

    def walk(self, scale, pages=2, xft_dpi=None):
        """The main window and as many pages of the wizard; returns what each
        showed. With xft_dpi the scale comes from the desktop's font
        resolution instead of QT_SCALE_FACTOR."""
        self.x = ScaledSession(1600, 1200).__enter__()
        self.x.scale = scale
        self.xft_dpi = xft_dpi
        if xft_dpi:
            self.x.set_xft_dpi(xft_dpi)
        self.x.park_pointer()
        views = {}
        proc, main = self.start()
        client_size = (round(MAIN.number("ClientWidth") * scale), round(MAIN.number("ClientHeight") * scale))
        self.assertEqual(client_size, self.x.geometry(main)[2:], "the main window's size on the screen")
        controls = captioned(MAIN)
        shot, client, inks = self.painted(main, "main", controls)
        if not xft_dpi:
            self.framed(shot, main, "main-window")
        views["main"] = (client, inks, controls)
        if pages > 0:
            views.update(self.walk_wizard(main, pages))
            self.painted(main, "main-again", controls)
        self.exit_program(proc, main)
        self.x.__exit__(None, None, None)
        self.x = None
        return views

    def walk_wizard(self, main, pages):
        """Page 1 and, with pages=2, page 2 with the pictures chosen and the
        stripes previewed, then the sunset; the wizard closed again."""
        views = {}
        scale = self.x.scale
        wizard = self.open_wizard(main)
        self.x.park_pointer()
        controls = captioned(PAGES[0])
        _, client, inks = self.painted(wizard, "page1", controls)
        views["page1"] = (client, inks, controls)
        if pages == 2:
            self.x.click(wizard, *CONTINUE_1)
            self.choose_pictures(wizard, self.pictures)
            stripes = len(self.pictures) - 1
            self.x.click(wizard, *list_entry(stripes))
            self.x.park_pointer()
            preview = preview_region(scale)
            controls = captioned(PAGES[1])
            middle = (preview[0] + preview[2] // 2, preview[1] + preview[3] // 2)
            face = (preview[0] - round(4 * scale), middle[1])
            _, client, inks = self.painted(wizard, "page2-stripes", controls,
                                           lambda client: client.rgb(*middle) != client.rgb(*face))
            views["stripes"] = (client, inks, controls)
            # The picture of the README's page 2: the sunset.
            self.x.click(wizard, *list_entry(2))
            self.x.park_pointer()
            spot = (preview[0] + 4, preview[1] + 4)
            shot, client, inks = self.painted(wizard, "page2", controls,
                                              lambda client: close(client.rgb(*spot), (255, 0, 0)))
            self.framed(shot, wizard, "wizard-page2")
            views["page2"] = (client, inks, controls)
        self.close_wizard(wizard, main)
        return views

    # ---- The checks -----------------------------------------------------------------------------

    def check_captions(self, scaled, plain, scale):
        """Each caption smoothed, where the plain one is drawn with exactly
        two colours (labels) or at most with its focus mark's, and spanning
        what it spans at 100 %: nothing of it cut off."""
        client, inks, controls = scaled
        _, plain_inks, _ = plain
        slack = round(2 * scale) + 1
        for control in controls:
            ink, before = inks[control.name], plain_inks[control.name]
            with self.subTest(control=control.name, scale=scale):
                self.assertGreater(len(ink.colours), 2, f"{control.name}: not smoothed, {ink}")
                if control.kind == "TLabel":
                    self.assertEqual(2, len(before.colours), f"{control.name} at 100 %: {before}")
                left, _, width, _ = ink.box
                plain_left, _, plain_width, _ = before.box
                self.assertLessEqual(abs(left - plain_left * scale), slack, f"{control.name}: {ink} / {before}")
                self.assertLessEqual(abs(left + width - (plain_left + plain_width) * scale), slack,
                                     f"{control.name}: {ink} / {before}")
                self.assertFalse(blocks_all_doubled(client, ink.box), f"{control.name}: pixel-doubled, {ink}")

    def check_rounded_frames(self, client, scale):
        """The whole frame: its colour on all four sides, the parent's colour
        in the rounded-off corners."""
        for control in (c for c in MAIN.walk() if c.kind == "TOButton"):
            x, y, width, height = control.bounds(scale)
            middle_x, middle_y = x + width // 2, y + height // 2
            sides = {"top": (middle_x, y), "bottom": (middle_x, y + height - 1),
                     "left": (x, middle_y), "right": (x + width - 1, middle_y)}
            with self.subTest(control=control.name, scale=scale):
                for side, point in sides.items():
                    self.assertIn(client.rgb(*point), ROUNDED_FRAME, f"{control.name}: no frame at the {side}")
                parent = client.rgb(x + width // 2, y - 2)
                for corner in ((x, y), (x + width - 1, y), (x, y + height - 1), (x + width - 1, y + height - 1)):
                    self.assertEqual(parent, client.rgb(*corner), f"{control.name}: corner {corner} not rounded off")

    def check_edges(self, client, names, scale):
        """A push button's or text box's edge on each of its four sides: the
        outermost line differs from what lies around it."""
        for name in names:
            x, y, width, height = named(WIZARD, name).bounds(scale)
            around = client.rgb(x - 1, y + height // 2)
            with self.subTest(control=name, scale=scale):
                for side, point in {"top": (x + width // 2, y), "bottom": (x + width // 2, y + height - 1),
                                    "left": (x, y + height // 2), "right": (x + width - 1, y + height // 2)}.items():
                    self.assertNotEqual(around, client.rgb(*point), f"{name}: no edge at the {side}")

    def check_list_text(self, client, scale):
        """The list's entries (below the selected first) are smoothed."""
        x, y, width, _ = named(PAGES[1], "ListBox1").bounds(scale)
        # Below the list's one-pixel line, the second row of 13, clear of a
        # focus mark around it.
        top, left = round((1 + 13 + 1) * scale), round(3 * scale)
        entry = Ink(client, (x + left, y + top, width - 2 * left, round(11 * scale)), (0, 0, 0, 0), focus_mark=False)
        self.assertIsNotNone(entry.box, "no text in the list's second entry")
        self.assertGreater(len(entry.colours), 2, f"list text not smoothed: {entry}")

    def test_main_window_and_wizard_at_200_percent(self):
        plain = self.walk(1)
        scaled = self.walk(2)
        self.check_rounded_frames(scaled["main"][0], 2)
        for view in ("main", "page1", "page2"):
            self.check_captions(scaled[view], plain[view], 2)
        self.check_edges(scaled["page1"][0], ["Button1", "Edit1", "Edit2"], 2)
        self.check_edges(scaled["page2"][0], ["Button2", "Button3", "Button4"], 2)
        self.check_list_text(scaled["page2"][0], 2)
        # One stripe on each of the screen's pixels: the picture is drawn at
        # the screen's pixels, not at the layout's and then doubled.
        self.assertGreater(stripe_changes(scaled["stripes"][0], preview_region(2)), 0.9)

    def test_the_desktops_font_resolution_scales_it_too(self):
        plain = self.walk(1, pages=0)
        scaled = self.walk(2, pages=0, xft_dpi=192)
        self.check_rounded_frames(scaled["main"][0], 2)
        self.check_captions(scaled["main"], plain["main"], 2)

    def test_main_window_and_first_page_at_150_percent(self):
        plain = self.walk(1, pages=1)
        scaled = self.walk(1.5, pages=1)
        self.check_rounded_frames(scaled["main"][0], 1.5)
        for view in ("main", "page1"):
            self.check_captions(scaled[view], plain[view], 1.5)
        self.check_edges(scaled["page1"][0], ["Button1", "Edit1", "Edit2"], 1.5)


if __name__ == "__main__":
    unittest.main()
