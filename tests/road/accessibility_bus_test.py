#!/usr/bin/env python3
"""The real program over the real accessibility bus, read as a screen reader
reads it: a private D-Bus session with the accessibility bus launcher, the
program started with Qt's accessibility switched on, on Xvfb with openbox, and
everything read and pressed through pyatspi. The main window offers the push
buttons "New Photo Album" and "Exit", and Tab between them is announced as a
focus change; pressing "New Photo Album" shows the wizard, a frame of that name
whose first page shows its labels, two text boxes named by them and
"Continue". "Continue" turns to the photo page and on to the folder page; there
"Create" without a folder brings the error box as an alert, and the folder
button opens the folder browser, a folder is typed and chosen, and
the button announces its new name. Pressing "Exit" ends the program.

Usage: accessibility_bus_test.py PROGRAM_FOLDER
"""
import importlib.util
import os
import warnings
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from waiting import wait_for_exit, wait_until  # noqa: E402
from xsession import XSession, have_display_tools, stop_processes  # noqa: E402

PROGRAM_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("bin")
BUS_LAUNCHER = Path("/usr/libexec/at-spi-bus-launcher")

PAGE1_LABELS = [
    "Welcome to Velumbra. This wizard will generate a web-based photo album which will",
    "display pictures that you selected. Let's begin!",
    "All web-pages need an author, so enter your name for the author of the web-page.",
    "Almost all web-pages contain a title for their web-page. If you would like, please enter a title.",
]
AUTHOR_LABEL = PAGE1_LABELS[2]
TITLE_LABEL = PAGE1_LABELS[3]


def have_bus_tools():
    return (shutil.which("dbus-daemon") and BUS_LAUNCHER.exists()
            and importlib.util.find_spec("pyatspi") is not None)


def wait_for(what, probe, done=bool, seen=repr, alive=()):
    """waiting.wait_until over the accessibility bus: the events that have
    arrived reach the listeners before each look. An object that goes while
    it is looked at (a window closing between its listing and the question
    of its role) is no longer there: that look finds nothing."""
    def pumped():
        pump_events()
        try:
            return probe()
        except Exception as error:  # GLib.GError, known only once the bus is up
            if "No such object path" not in str(error):
                raise
            return None
    return wait_until(what, pumped, done, seen=seen, alive=alive)


def pump_events():
    """Hands the accessibility events that arrived to the listeners."""
    if "gi.repository.GLib" in sys.modules:
        context = sys.modules["gi.repository.GLib"].MainContext.default()
        while context.iteration(False):
            pass


class AccessibilityBus:
    """A private session bus with the accessibility bus on it, for one X display."""

    def __init__(self, env):
        self.env = env
        self.procs = []

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   f"--print-address={write_fd}"], pass_fds=[write_fd], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(daemon)
        with os.fdopen(read_fd, "rb") as pipe:
            address = pipe.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.procs.append(subprocess.Popen([str(BUS_LAUNCHER), "--launch-immediately"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        try:
            wait_for("the accessibility bus", self._accessibility_bus_up)
        except BaseException:
            stop_processes(self.procs)
            raise
        return self

    def _accessibility_bus_up(self):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0

    def __exit__(self, *exc):
        stop_processes(self.procs)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def outline(node, depth=0):
    """The tree as text, for the failure message."""
    lines = [f"{'  ' * depth}{node.getRoleName()} {node.name!r}"]
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            lines.extend(outline(child, depth + 1))
    return lines


@unittest.skipUnless(have_display_tools(), "Xvfb, openbox, xdotool, xwininfo or ImageMagick missing")
@unittest.skipUnless(have_bus_tools(), "dbus-daemon, at-spi-bus-launcher or python3-pyatspi missing")
class ScreenReaderRoad(unittest.TestCase):
    def setUp(self):
        # Each step's undoing is registered as it is taken, so a failure
        # halfway through setUp leaves no process behind either.
        self.tmp = tempfile.TemporaryDirectory(prefix="accessibility-bus-")
        self.addCleanup(self.tmp.cleanup)
        program = Path(self.tmp.name) / "program"
        program.mkdir()
        for name in ("velumbra", "left.bmp", "right.bmp"):
            shutil.copy2(PROGRAM_FOLDER / name, program / name)
        self.program = program
        self.x = self.enterContext(XSession())
        runtime = Path(self.tmp.name) / "runtime"
        runtime.mkdir(mode=0o700)
        self.x.env["XDG_RUNTIME_DIR"] = str(runtime)
        self.bus = self.enterContext(AccessibilityBus(self.x.env))
        # pyatspi finds the buses of this display and session when imported.
        os.environ.update(DISPLAY=self.x.env["DISPLAY"],
                          DBUS_SESSION_BUS_ADDRESS=self.x.env["DBUS_SESSION_BUS_ADDRESS"])
        warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own calls
        import pyatspi
        from gi.repository import GLib  # noqa: F401  (pump_events)
        self.pyatspi = pyatspi
        self.events = []
        pyatspi.Registry.registerEventListener(self.heard, "focus:", "object:property-change:accessible-name")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.heard, "focus:",
                        "object:property-change:accessible-name")

    def until(self, what, probe, done=bool, seen=repr):
        """wait_for, failing at once when the program ends meanwhile."""
        program = getattr(self, "velumbra", None)
        return wait_for(what, probe, done, seen, alive=[("velumbra", program)] if program else [])

    def heard(self, event):
        try:
            self.events.append((event.type.split(":")[0], event.source.getRoleName(), event.source.name))
        except Exception:  # the source went away before it was read
            pass

    def heard_that(self, kind, role, name, what):
        self.until(what, lambda: self.events, lambda events: (kind, role, name) in events,
                   seen=lambda events: f"events {events[-8:]}")

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "velumbra":
                return app
        return None

    def frame(self, name, showing=True):
        """The frame of that name (showing, unless told), once it has its controls."""
        def find():
            app = self.application()
            if app is None:
                return None
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if (window is not None and window.getRole() == self.pyatspi.ROLE_FRAME and window.name == name
                        and (not showing or window.getState().contains(self.pyatspi.STATE_SHOWING))
                        and window.childCount > 0):
                    return window
            return None
        return self.until(f"a {'showing ' if showing else ''}frame named {name!r}", find,
                          seen=lambda _: f"windows {self.windows()}")

    def windows(self):
        """Role, name and whether it shows, of each window of the program, for
        the messages of failed waits."""
        app = self.application()
        found = []
        for i in range(app.childCount if app else 0):
            window = app.getChildAtIndex(i)
            if window is not None:
                found.append((window.getRoleName(), window.name,
                              window.getState().contains(self.pyatspi.STATE_SHOWING), window.childCount))
        return found if app else "no application named velumbra"

    def named(self, root, role, name=None):
        found = [n for n in walk(root) if n.getRole() == role and (name is None or n.name == name)]
        return found

    def press(self, button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("Press", names, f"actions of {button.name!r}")
        action.doAction(names.index("Press"))

    def test_a_screen_reader_walks_from_the_main_window_into_the_wizard(self):
        env = dict(self.x.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.velumbra = subprocess.Popen([str(self.program / "velumbra")], cwd=self.tmp.name, env=env)
        self.addCleanup(stop_processes, [self.velumbra])
        a = self.pyatspi

        main = self.frame("Velumbra")
        tree = "\n".join(outline(main))
        buttons = [b.name for b in self.named(main, a.ROLE_PUSH_BUTTON)]
        self.assertEqual(buttons, ["New Photo Album", "Exit"], tree)
        new_album = self.named(main, a.ROLE_PUSH_BUTTON, "New Photo Album")[0]
        states = new_album.getState()
        self.assertTrue(states.contains(a.STATE_FOCUSABLE), tree)
        self.assertTrue(states.contains(a.STATE_ENABLED), tree)
        window = main.queryComponent().getExtents(a.DESKTOP_COORDS)
        button = new_album.queryComponent().getExtents(a.DESKTOP_COORDS)
        self.assertEqual((button.width, button.height), (193, 25))
        self.assertTrue(window.x <= button.x and button.x + button.width <= window.x + window.width, tree)
        self.assertTrue(window.y <= button.y and button.y + button.height <= window.y + window.height, tree)

        # Tab moves the focus from one rounded button to the other, and the
        # move is announced.
        window_id = self.x.find_window("Velumbra")
        self.x.key(window_id, "Tab")
        self.heard_that("focus", "push button", "Exit", "the focus on \"Exit\" after Tab")
        focused = [b.name for b in self.named(main, a.ROLE_PUSH_BUTTON) if b.getState().contains(a.STATE_FOCUSED)]
        self.assertEqual(focused, ["Exit"])

        self.press(new_album)
        wizard = self.frame("New Photo Album")
        tree = "\n".join(outline(wizard))
        labels = [n.name for n in self.named(wizard, a.ROLE_LABEL)]
        self.assertEqual(labels, PAGE1_LABELS, tree)
        boxes = [n.name for n in self.named(wizard, a.ROLE_TEXT)]
        self.assertEqual(boxes, [TITLE_LABEL, AUTHOR_LABEL], tree)
        self.assertEqual([n.name for n in self.named(wizard, a.ROLE_PUSH_BUTTON)], ["Continue"], tree)
        self.assertEqual(len(self.named(wizard, a.ROLE_IMAGE)), 1, tree)
        # The wizard opens with the focus in the title box, and says so.
        self.heard_that("focus", "text", TITLE_LABEL, "the focus in the title box")
        # The author label says which box it names.
        author_label = self.named(wizard, a.ROLE_LABEL, AUTHOR_LABEL)[0]
        targets = [r.getTarget(0) for r in author_label.getRelationSet()
                   if r.getRelationType() == a.RELATION_LABEL_FOR]
        self.assertEqual([t.getRole() for t in targets], [a.ROLE_TEXT], tree)
        self.assertEqual([t.name for t in targets], [AUTHOR_LABEL], tree)

        # "Continue" turns the page: the notebook now lists the photo page.
        self.press(self.named(wizard, a.ROLE_PUSH_BUTTON, "Continue")[0])
        self.until("the photo page", lambda: [b.name for b in self.named(wizard, a.ROLE_PUSH_BUTTON)],
                   lambda names: names == ["Add Photos...", "Delete Selected Photos...", "Continue"])
        self.assertEqual(len(self.named(wizard, a.ROLE_LIST)), 1, "\n".join(outline(wizard)))
        self.press(self.named(wizard, a.ROLE_PUSH_BUTTON, "Continue")[0])
        folder_button = self.until("the folder page",
                                   lambda: self.named(wizard, a.ROLE_PUSH_BUTTON, "Please select a folder..."),
                                   seen=lambda _: [b.name for b in self.named(wizard, a.ROLE_PUSH_BUTTON)])[0]

        # "Create" before a folder is chosen fails: the error comes as an alert
        # with the message and OK, as from the keyboard, and OK closes it.
        self.press(self.named(wizard, a.ROLE_PUSH_BUTTON, "Create")[0])
        alert = self.until("the error box", lambda: self.window_of_role(a.ROLE_ALERT),
                           seen=lambda _: f"windows {self.windows()}")
        self.assertEqual(alert.name, "velumbra")
        message = [n.name for n in self.named(alert, a.ROLE_LABEL)]
        self.assertTrue(any(m.startswith("Cannot create file ") for m in message), message)
        self.press(self.named(alert, a.ROLE_PUSH_BUTTON, "OK")[0])
        self.until("the error box to close", lambda: self.window_of_role(a.ROLE_ALERT), lambda alert: alert is None,
                   seen=lambda _: f"windows {self.windows()}")

        # The folder browser is Qt's own dialog; the chosen folder becomes the
        # button's name, and the name change is announced.
        album = Path(self.tmp.name) / "album"
        album.mkdir()
        self.press(folder_button)
        dialog = self.until("the folder browser", lambda: self.window_of_role(a.ROLE_DIALOG),
                            seen=lambda _: f"windows {self.windows()}")
        folder_box = [n for n in walk(dialog) if n.getRole() == a.ROLE_TEXT][0]
        folder_box.queryEditableText().setTextContents(str(album))
        self.until("the folder typed", lambda: folder_box.queryText().getText(0, -1), lambda text: text == str(album))
        self.press([n for n in walk(dialog) if n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Choose"][0])
        self.heard_that("object", "push button", str(album), "the folder button's new name")
        self.assertEqual([b.name for b in self.named(wizard, a.ROLE_PUSH_BUTTON)], [str(album), "Create"])

        # "Exit" ends the program, though its window is minimised.
        self.press(self.named(self.frame("Velumbra", showing=False), a.ROLE_PUSH_BUTTON, "Exit")[0])
        self.assertEqual(wait_for_exit(self.velumbra, "the program to end after \"Exit\""), 0)

    def window_of_role(self, role):
        app = self.application()
        for i in range(app.childCount if app else 0):
            window = app.getChildAtIndex(i)
            if window is not None and window.getRole() == role and window.childCount > 0:
                return window
        return None


if __name__ == "__main__":
    unittest.main()
