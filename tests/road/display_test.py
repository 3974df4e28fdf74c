#!/usr/bin/env python3
"""Where velumbra finds its display. Under a headless Wayland compositor
(weston with its headless backend) and Qt's Wayland plugin, with no X
display at all, the main window appears: weston's screenshot shows it.
Without any usable display (none named, an X display that is not there, a
Wayland display that is not there) velumbra exits with code 1 and one line
on standard error that says it found no display, instead of Qt's abort.

Usage: display_test.py PROGRAM_FOLDER SHOT_FOLDER
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from xsession import Image  # noqa: E402

PROGRAM_FOLDER = (Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("bin")).resolve()
SHOTS = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("road-shots")
NO_DISPLAY = "velumbra: no display found; start Velumbra in an X11 or a Wayland desktop session\n"
DEADLINE = 60
# The main window's client area (Unit1.layout) and the colour of its face.
MAIN_WINDOW = (234, 148)
FACE = (239, 239, 239)
# The two lamps of its buttons are blue and navy.
LAMP = (0, 0, 128)


def wayland_plugin():
    """Qt's Wayland platform plugin, or None."""
    found = subprocess.run(["qtpaths6", "--plugin-dir"], capture_output=True, text=True)
    folders = [Path(found.stdout.strip())] if found.returncode == 0 else []
    folders += [Path("/usr/lib/x86_64-linux-gnu/qt6/plugins"), Path("/usr/lib/qt6/plugins")]
    for folder in folders:
        plugin = folder / "platforms/libqwayland-generic.so"
        if plugin.exists():
            return plugin
    return None


def bare_environment(runtime: Path, home: Path, **extra):
    """The environment of a session: no display named, unless extra names one."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
                   "XDG_RUNTIME_DIR": str(runtime), "LANG": "C.UTF-8"}
    environment.update(extra)
    return environment


class Display(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="display-")
        self.base = Path(self.tmp.name)
        self.runtime = self.base / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.home = self.base / "home"
        self.home.mkdir(mode=0o700)
        self.procs = []

    def tearDown(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(DEADLINE)
                except subprocess.TimeoutExpired:
                    proc.kill()
        self.tmp.cleanup()

    def run_program(self, **variables):
        return subprocess.run([str(PROGRAM_FOLDER / "velumbra")], env=bare_environment(self.runtime, self.home,
                                                                                        **variables),
                              capture_output=True, text=True, timeout=DEADLINE, cwd=self.home)

    def test_without_a_display_it_says_so_in_one_line_and_exits_with_1(self):
        cases = [
            ("no display named", {}),
            ("an X display that is not there", {"DISPLAY": ":97"}),
            ("a Wayland display that is not there", {"WAYLAND_DISPLAY": "wayland-gone", "XDG_SESSION_TYPE": "wayland"}),
            ("Wayland asked for by name, not there", {"QT_QPA_PLATFORM": "wayland"}),
        ]
        for what, variables in cases:
            with self.subTest(what):
                done = self.run_program(**variables)
                self.assertEqual((1, NO_DISPLAY, ""), (done.returncode, done.stderr, done.stdout))
        self.assertEqual([], list(self.home.iterdir()), "the program wrote into the home folder")

    @unittest.skipUnless(shutil.which("weston") and shutil.which("weston-screenshooter") and wayland_plugin(),
                         "weston, weston-screenshooter or Qt's Wayland plugin (qt6-wayland) missing")
    def test_the_main_window_appears_on_a_headless_wayland_compositor(self):
        socket = "wayland-velumbra-test"
        log = self.base / "weston.log"
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={socket}", "--width=1024",
             "--height=768", "--idle-time=0", "--debug", f"--log={log}"],
            env=bare_environment(self.runtime, self.home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(weston)
        self.assertTrue(self.wait_for(lambda: (self.runtime / socket).exists() or weston.poll() is not None),
                        f"weston made no socket in {DEADLINE} s")
        self.assertIsNone(weston.poll(), log.read_text() if log.exists() else "weston ended")

        session = bare_environment(self.runtime, self.home, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                                   XDG_SESSION_TYPE="wayland")
        program = subprocess.Popen([str(PROGRAM_FOLDER / "velumbra")], env=session, cwd=self.home,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.procs.append(program)
        seen = []

        def window_shown():
            if program.poll() is not None:
                return True
            seen.append(self.main_window_on_screen(session))
            return seen[-1][0]

        self.assertTrue(self.wait_for(window_shown), f"no main window on the screen after {DEADLINE} s: {seen[-1:]}")
        if program.poll() is not None:
            self.fail(f"velumbra ended with {program.returncode}: {program.communicate()}")
        program.send_signal(signal.SIGTERM)
        _, errors = program.communicate(timeout=DEADLINE)
        self.assertEqual(-signal.SIGTERM, program.returncode)
        self.assertNotIn("Reinstalling", errors)

    def wait_for(self, predicate, seconds=DEADLINE, step=0.5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if predicate():
                return True
            time.sleep(step)
        return predicate()

    def main_window_on_screen(self, session):
        """Takes weston's screenshot; tells whether it shows the main window:
        a face-coloured area of the window's size (its client area and the
        decoration Qt draws around it) with the lamps of its two buttons in
        it. Returns (shown, what was seen)."""
        shots = self.base / "shots"
        shutil.rmtree(shots, ignore_errors=True)
        shots.mkdir()
        taken = subprocess.run(["weston-screenshooter"], env=session, cwd=shots, capture_output=True, text=True,
                               timeout=DEADLINE)
        pictures = sorted(shots.glob("*.png"))
        if taken.returncode != 0 or not pictures:
            return False, f"no screenshot: {taken.stderr.strip()}"
        SHOTS.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(pictures[0], SHOTS / "wayland-main-window.png")
        size = subprocess.run(["identify", "-format", "%w %h", str(pictures[0])], capture_output=True, text=True,
                              check=True).stdout.split()
        screen = Image.grab(pictures[0], 0, 0, int(size[0]), int(size[1]))
        face = screen.bounds(lambda rgb: rgb == FACE)
        if not face:
            return False, "no face colour on the screen"
        x, y, width, height = face
        fits = MAIN_WINDOW[0] <= width <= MAIN_WINDOW[0] + 40 and MAIN_WINDOW[1] <= height <= MAIN_WINDOW[1] + 60
        lamps = screen.crop(x, y, width, height).bounds(lambda rgb: rgb == LAMP)
        return fits and lamps is not None, f"face area {face}, lamps {lamps}"


if __name__ == "__main__":
    unittest.main(verbosity=2)
