#!/usr/bin/env python3
"""The Debian package as it is shipped: its files, their modes and links, its
fields, dependencies and recommendations; the desktop entry, the AppStream
metainfo and the manual pages in it pass their checkers, and the manual page
names every option of velumbra-album --help; the icons have their sizes; the
copyright file carries the project's licence and the changelog the package's
version; velumbra-album runs from the unpacked package and takes the arrows
from the shared data folder.

Usage: package_test.py PACKAGE_FOLDER
"""
import gzip
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

PACKAGE_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("test-package")
PROGRAM_FOLDER = "usr/lib/velumbra"
DATA_FOLDER = "usr/share/velumbra"
SOURCE = Path(__file__).resolve().parents[2]
ICON_SIZES = (16, 32, 48, 64, 128, 256)

# Every file and link of the package: a file's mode, or a link's target.
EXPECTED = {
    "usr/bin/velumbra": "../lib/velumbra/velumbra",
    "usr/bin/velumbra-album": "../lib/velumbra/velumbra-album",
    "usr/lib/velumbra/velumbra": 0o755,
    "usr/lib/velumbra/velumbra-album": 0o755,
    "usr/share/velumbra/left.bmp": 0o644,
    "usr/share/velumbra/right.bmp": 0o644,
    "usr/share/applications/velumbra.desktop": 0o644,
    "usr/share/icons/hicolor/scalable/apps/velumbra.svg": 0o644,
    "usr/share/metainfo/org.velumbra.Velumbra.metainfo.xml": 0o644,
    "usr/share/man/man1/velumbra.1.gz": 0o644,
    "usr/share/man/man1/velumbra-album.1.gz": 0o644,
    "usr/share/bash-completion/completions/velumbra-album": 0o644,
    "usr/share/doc/velumbra/copyright": 0o644,
    "usr/share/doc/velumbra/changelog.gz": 0o644,
} | {f"usr/share/icons/hicolor/{n}x{n}/apps/velumbra.png": 0o644 for n in ICON_SIZES}
DEPENDS = ["libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libjpeg62-turbo", "libgif7",
           "libpng16-16", "libheif1", "libwebp7", "libwebpdemux2", "libtiff6", "fonts-liberation2"]
RECOMMENDS = ["qt6-wayland", "bash-completion"]


def the_package():
    debs = sorted(PACKAGE_FOLDER.glob("velumbra_*.deb"))
    if len(debs) != 1:
        raise AssertionError(f"expected one package in {PACKAGE_FOLDER}, found {debs}")
    return debs[0]


def run(*cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def mode_of(permissions):
    """The mode bits of an ls-style permission text such as -rwxr-xr-x."""
    bits = 0
    for i, c in enumerate(permissions[1:10]):
        if c != "-":
            bits |= 1 << (8 - i)
    return bits


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = the_package()
        cls.tmp = tempfile.TemporaryDirectory(prefix="package-test-")
        cls.root = Path(cls.tmp.name) / "root"
        subprocess.run(["dpkg-deb", "-x", str(cls.deb), str(cls.root)], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def field(self, name):
        return run("dpkg-deb", "-f", str(self.deb), name, check=True).stdout.strip()

    def test_files_modes_and_links(self):
        entries, directories = {}, []
        for line in run("dpkg-deb", "-c", str(self.deb), check=True).stdout.splitlines():
            permissions, owner, _size, _date, _time, name = line.split(maxsplit=5)
            self.assertEqual("root/root", owner, name)
            name = name.removeprefix("./")
            if permissions.startswith("d"):
                directories.append((name, mode_of(permissions)))
            elif permissions.startswith("l"):
                link, _, target = name.partition(" -> ")
                entries[link] = target
            else:
                entries[name] = mode_of(permissions)
        self.assertEqual(EXPECTED, entries)
        self.assertEqual([], [d for d in directories if d[1] != 0o755])

    def test_fields_and_dependencies(self):
        self.assertEqual("velumbra", self.field("Package"))
        self.assertEqual(run("dpkg", "--print-architecture", check=True).stdout.strip(), self.field("Architecture"))
        self.assertEqual("graphics", self.field("Section"))
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        self.assertEqual([], [d for d in DEPENDS if d not in depends], f"Depends: {depends}")
        self.assertEqual(RECOMMENDS, [r.split()[0] for r in self.field("Recommends").split(", ")])
        description = self.field("Description").splitlines()
        self.assertTrue(description[0] and len(description) > 1)
        self.assertEqual([], [line for line in description if len(line) > 80])

    def test_desktop_entry_and_metainfo_pass_their_checkers(self):
        desktop = self.root / "usr/share/applications/velumbra.desktop"
        checked = run("desktop-file-validate", str(desktop))
        self.assertEqual((0, ""), (checked.returncode, checked.stdout + checked.stderr))
        entry = dict(line.split("=", 1) for line in desktop.read_text().splitlines() if "=" in line)
        self.assertTrue((self.root / "usr/bin" / entry["Exec"].split()[0]).is_symlink())
        self.assertTrue((self.root / "usr/share/icons/hicolor/scalable/apps" / (entry["Icon"] + ".svg")).is_file())
        self.assertIn("album", entry["Keywords"].split(";"))
        metainfo = self.root / "usr/share/metainfo/org.velumbra.Velumbra.metainfo.xml"
        checked = run("appstreamcli", "validate", "--no-net", "--no-color", str(metainfo))
        self.assertEqual(0, checked.returncode, checked.stdout + checked.stderr)
        self.assertIn('<launchable type="desktop-id">velumbra.desktop</launchable>', metainfo.read_text())
        self.assertIn("<project_license>MIT</project_license>", metainfo.read_text())

    def test_icons_have_their_sizes(self):
        for size in ICON_SIZES:
            data = (self.root / f"usr/share/icons/hicolor/{size}x{size}/apps/velumbra.png").read_bytes()
            self.assertEqual(b"\x89PNG\r\n\x1a\n", data[:8])
            self.assertEqual((size, size), struct.unpack(">II", data[16:24]), f"the {size} pixel icon")
        svg = (self.root / "usr/share/icons/hicolor/scalable/apps/velumbra.svg").read_text()
        self.assertRegex(svg, r'^<svg xmlns="http://www.w3.org/2000/svg" [^>]*viewBox="0 0 32 32"')

    def test_copyright_and_changelog(self):
        copyright = (self.root / "usr/share/doc/velumbra/copyright").read_text()
        self.assertTrue(copyright.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("\nFiles: *\nCopyright: 2026 The Velumbra developers\nLicense: Expat\n", copyright)
        # The licence paragraph is the project's LICENSE, from its permission notice on.
        licence = (SOURCE / "LICENSE").read_text().split("\n\n", 2)[2].rstrip("\n")
        folded = "\n".join(" " + line if line else " ." for line in licence.split("\n"))
        self.assertTrue(copyright.endswith("\nLicense: Expat\n" + folded + "\n"), copyright)
        changelog = gzip.decompress((self.root / "usr/share/doc/velumbra/changelog.gz").read_bytes()).decode()
        self.assertTrue(changelog.startswith(f"velumbra ({self.field('Version')}) "), changelog.splitlines()[0])
        self.assertRegex(changelog.splitlines()[-1], r"^ -- .+ <.+>  \w{3}, \d\d \w{3} \d{4} \d\d:\d\d:\d\d [+-]\d{4}$")

    def test_manual_pages_read_without_warnings(self):
        for page in ("velumbra.1.gz", "velumbra-album.1.gz"):
            shown = run("man", "--warnings", "-E", "UTF-8", "-l", str(self.root / "usr/share/man/man1" / page),
                        env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "MANWIDTH": "80"})
            self.assertEqual((0, ""), (shown.returncode, shown.stderr), page)
            for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES", "SEE ALSO"):
                self.assertRegex(shown.stdout, rf"(?m)^{section}$", page)

    def test_manual_page_names_every_option_of_the_help(self):
        album = self.root / PROGRAM_FOLDER / "velumbra-album"
        options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", run(str(album), "--help", check=True).stdout))
        self.assertTrue(options)
        page = run("man", "-l", str(self.root / "usr/share/man/man1/velumbra-album.1.gz"),
                   env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "MANWIDTH": "200"}, check=True).stdout
        described = set(re.findall(r"(?m)^ {7}(?:-\w, )?(--[a-z][a-z-]*)", page))
        self.assertEqual(sorted(options), sorted(described & options), f"the manual page lacks {options - described}")

    def test_velumbra_album_runs_from_the_package(self):
        work = Path(self.tmp.name) / "work"
        (work / "album").mkdir(parents=True)
        picture = work / "picture.bmp"
        shutil.copyfile(self.root / DATA_FOLDER / "right.bmp", picture)
        done = run(str(self.root / "usr/bin/velumbra-album"), "--output", "album", "--title", "T", str(picture),
                   cwd=work)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(sorted([".velumbra-record", "left.bmp", "right.bmp", "picture.bmp", "page0.html"]),
                         sorted(p.name for p in (work / "album").iterdir()))
        self.assertEqual((self.root / DATA_FOLDER / "left.bmp").read_bytes(),
                         (work / "album/left.bmp").read_bytes())

    def test_velumbra_album_names_the_shared_arrow_it_misses(self):
        work = Path(self.tmp.name) / "missing-arrow"
        root = work / "root"
        shutil.copytree(self.root, root, symlinks=True)
        (root / DATA_FOLDER / "left.bmp").unlink()
        (work / "album").mkdir()
        done = run(str(root / "usr/bin/velumbra-album"), "--output", "album", str(root / DATA_FOLDER / "right.bmp"),
                   cwd=work)
        self.assertEqual(1, done.returncode, done.stderr)
        self.assertIn(str(root / DATA_FOLDER / "left.bmp"), done.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
