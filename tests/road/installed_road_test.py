#!/usr/bin/env python3
"""The installed program as an ordinary user meets it: the Debian package
unpacked into a scratch root (dpkg-deb -x), its program folder read-only,
velumbra started through its link in usr/bin as a user other than root with
a fresh home, and the whole road walked as for the built program (a JPEG, a
BMP and a GIF added and previewed, a folder chosen, "Create", the album
opened in Chromium). The preview's scratch copies are in that user's cache
folder while the program runs and gone after Exit, and the home folder holds
nothing else: no settings file.

When the tests run as root, the program runs as the unprivileged user
"nobody" through setpriv; the test is skipped, saying so, only when no such
identity can be had.

Usage: installed_road_test.py PACKAGE_FOLDER SHOT_FOLDER
"""
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import fixtures  # noqa: E402
from wizard_road import WizardRoadCase  # noqa: E402
from xsession import XSession, have_display_tools  # noqa: E402

PACKAGE_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("test-package")
SHOTS = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("road-shots")


def ordinary_user():
    """The command prefix, user and group id to run a program as a user other
    than root, or a reason why there is none."""
    if os.geteuid() != 0:
        return [], os.geteuid(), os.getegid(), None
    if not shutil.which("setpriv"):
        return None, None, None, "running as root and setpriv (util-linux) is missing"
    try:
        user = pwd.getpwnam("nobody")
    except KeyError:
        return None, None, None, "running as root and there is no user \"nobody\""
    prefix = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", "--"]
    probe = subprocess.run(prefix + ["id", "-u"], capture_output=True, text=True)
    if probe.returncode != 0 or probe.stdout.strip() != str(user.pw_uid):
        return None, None, None, f"setpriv cannot take the identity of \"nobody\": {probe.stderr.strip()}"
    return prefix, user.pw_uid, user.pw_gid, None


def owned_folder(path: Path, uid, gid, mode=0o700):
    path.mkdir(parents=True)
    os.chown(path, uid, gid)
    path.chmod(mode)
    return path


def tree(folder: Path):
    """Every entry below the folder, relative to it."""
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*"))


@unittest.skipUnless(have_display_tools(), "Xvfb, openbox, xdotool, xwininfo or ImageMagick missing")
class InstalledRoad(WizardRoadCase):
    def setUp(self):
        self.prefix, self.uid, self.gid, reason = ordinary_user()
        if reason:
            self.skipTest(f"no ordinary user to run the installed program: {reason}")
        debs = sorted(PACKAGE_FOLDER.glob("velumbra_*.deb"))
        self.assertEqual(1, len(debs), f"no single package in {PACKAGE_FOLDER}")
        self.shots = SHOTS
        self.tmp = tempfile.TemporaryDirectory(prefix="installed-road-")
        self.addCleanup(self.tmp.cleanup)
        self.base = Path(self.tmp.name)
        self.base.chmod(0o755)
        self.root = self.base / "root"
        subprocess.run(["dpkg-deb", "-x", str(debs[0]), str(self.root)], check=True)
        # What the system would own: nothing in the program folder is the
        # user's to write.
        self.program = self.root / "usr/lib/velumbra"
        self.program.chmod(0o555)
        self.addCleanup(self.program.chmod, 0o755)
        self.home = owned_folder(self.base / "home", self.uid, self.gid)
        self.runtime = owned_folder(self.base / "runtime", self.uid, self.gid)
        self.album = owned_folder(self.base / "album", self.uid, self.gid, 0o755)
        self.pictures = fixtures.make_pictures(self.base / "pictures")
        self.x = self.enterContext(XSession())

    def launch(self):
        environment = {"HOME": str(self.home), "XDG_RUNTIME_DIR": str(self.runtime)}
        for name in ("XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "QT_QPA_PLATFORM"):
            environment[name] = None
        return self.x.start(*self.prefix, str(self.root / "usr/bin/velumbra"), cwd=str(self.home), env=environment,
                            name="velumbra")

    def test_installed_program_as_an_ordinary_user(self):
        cache = self.home / ".cache/velumbra"
        self.walk_whole_road(self.pictures, self.album, cache)
        self.assertEqual(self.uid, (self.album / "page0.html").stat().st_uid, "the program did not run as the user")
        self.assertEqual([".cache"], tree(self.home), "the home folder holds more than the emptied cache")
        info = (self.home / ".cache").stat()
        self.assertEqual((0o700, self.uid), (stat.S_IMODE(info.st_mode), info.st_uid))
        self.assertEqual(["velumbra", "velumbra-album"], sorted(p.name for p in self.program.iterdir()))


if __name__ == "__main__":
    unittest.main(verbosity=2)
