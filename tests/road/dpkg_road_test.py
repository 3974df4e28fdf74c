#!/usr/bin/env python3
"""The package as dpkg installs it and as the owner of the installation runs
it: dpkg installs it into a root of its own (--instdir, with a dpkg database
of its own), and velumbra runs from there as the user who owns that root
(root, when the tests run as root), the one user who may write the program
folder. The preview's scratch copies go to the user's cache folder, never
into the installation, and go again when the program ends, at Exit and on
SIGTERM alike. The installation stays exactly as dpkg made it, and
`dpkg --purge` then leaves nothing behind and warns of nothing.

Usage: dpkg_road_test.py PACKAGE_FOLDER SHOT_FOLDER
"""
import hashlib
import os
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import fixtures  # noqa: E402
from wizard_road import CONTINUE_1, TITLE, WizardRoadCase, list_entry  # noqa: E402
from xsession import XSession, have_display_tools  # noqa: E402

PACKAGE_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("test-package")
SHOTS = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("road-shots")
SCRATCH_COPIES = {"temp.jpg", "temp.bmp", "temp.GIF"}


def snapshot(folder: Path):
    """Every entry below the folder with its kind, mode and content (a link's
    target, a file's digest)."""
    entries = {}
    for path in sorted(folder.rglob("*")):
        info = path.lstat()
        if path.is_symlink():
            entries[str(path.relative_to(folder))] = ("link", os.readlink(path))
        elif path.is_dir():
            entries[str(path.relative_to(folder))] = ("folder", oct(info.st_mode & 0o7777), info.st_uid)
        else:
            digest = hashlib.sha256(path.read_bytes()).hexdigest()
            entries[str(path.relative_to(folder))] = ("file", oct(info.st_mode & 0o7777), info.st_uid, digest)
    return entries


@unittest.skipUnless(have_display_tools(), "Xvfb, openbox, xdotool, xwininfo or ImageMagick missing")
class DpkgInstalledRoad(WizardRoadCase):
    def setUp(self):
        debs = sorted(PACKAGE_FOLDER.glob("velumbra_*.deb"))
        self.assertEqual(1, len(debs), f"no single package in {PACKAGE_FOLDER}")
        self.shots = SHOTS
        self.tmp = tempfile.TemporaryDirectory(prefix="dpkg-road-")
        self.base = Path(self.tmp.name)
        self.root = self.base / "root"
        self.admin = self.root / "var/lib/dpkg"
        for folder in ("updates", "info"):
            (self.admin / folder).mkdir(parents=True)
        (self.admin / "status").touch()
        self.dpkg("-i", str(debs[0]))
        self.program = self.root / "usr/lib/velumbra"
        self.assertTrue(os.access(self.program, os.W_OK), "the test user cannot write the program folder")
        self.home = self.base / "home"
        self.home.mkdir(mode=0o700)
        self.runtime = self.base / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.pictures = fixtures.make_pictures(self.base / "pictures")
        self.x = XSession().__enter__()

    def tearDown(self):
        if hasattr(self, "x"):
            self.x.__exit__(None, None, None)
        self.tmp.cleanup()

    def dpkg(self, *args):
        """Runs dpkg on the test's own root and database; the host's packages
        are not known there, so the dependencies are taken as met."""
        force = ["--force-depends"] + ([] if os.geteuid() == 0 else ["--force-not-root"])
        return subprocess.run(["dpkg", f"--instdir={self.root}", f"--admindir={self.admin}", "--log=/dev/null",
                               *force, *args], capture_output=True, text=True, check=True)

    def launch(self):
        environment = {"HOME": str(self.home), "XDG_RUNTIME_DIR": str(self.runtime)}
        for name in ("XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "QT_QPA_PLATFORM"):
            environment[name] = None
        return self.x.start(str(self.root / "usr/bin/velumbra"), cwd=str(self.home), env=environment)

    def preview_every_picture(self):
        """Starts the program and previews the three pictures; returns the
        process, the main window and the wizard once the three scratch copies
        exist."""
        proc, main = self.start()
        wizard = self.open_wizard(main)
        self.x.type(wizard, TITLE)
        self.x.click(wizard, *CONTINUE_1)
        self.choose_pictures(wizard, self.pictures)
        cache = self.home / ".cache/velumbra"
        for index in range(len(self.pictures)):
            self.x.click(wizard, *list_entry(index))
        self.x.wait_until("the three scratch copies in the cache", lambda: {p.name for p in cache.glob("*")},
                          lambda names: SCRATCH_COPIES <= names, seen=lambda names: f"the cache holds {sorted(names)}")
        return proc, main, wizard

    def test_the_installation_stays_as_dpkg_made_it_and_purge_leaves_nothing(self):
        installed = snapshot(self.root / "usr")
        for ending in ("Exit", "SIGTERM"):
            with self.subTest(ending):
                proc, main, wizard = self.preview_every_picture()
                self.shot(f"previewed-{ending}")
                self.assertEqual(installed, snapshot(self.root / "usr"), "the program wrote into the installation")
                if ending == "Exit":
                    self.close_wizard(wizard, main)
                    self.exit_program(proc, main)
                else:
                    proc.send_signal(signal.SIGTERM)
                    self.assertEqual(-signal.SIGTERM, self.x.wait_for_exit(proc, "the program to end on SIGTERM"))
                left = sorted(str(p.relative_to(self.home)) for p in self.home.rglob("*"))
                self.assertEqual([".cache"], left, "the scratch copies outlived the program")
        self.assertEqual(installed, snapshot(self.root / "usr"))

        purged = self.dpkg("--purge", "velumbra")
        self.assertEqual("", purged.stderr)
        remains = sorted(str(p.relative_to(self.root)) for p in self.root.rglob("*")
                         if not str(p.relative_to(self.root)).startswith("var"))
        self.assertEqual([], remains)


if __name__ == "__main__":
    unittest.main(verbosity=2)
