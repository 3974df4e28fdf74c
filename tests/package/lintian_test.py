#!/usr/bin/env python3
"""Debian's package checker accepts the package: lintian, with its
informational and pedantic tags shown, reports no error (E:), warning (W:)
or information (I:). A tag may only be silenced by the package's override
file, and every override there says why in a comment line above it.
lintian's whole report is printed.

Usage: lintian_test.py PACKAGE_FOLDER
"""
import subprocess
import sys
import unittest
from pathlib import Path

PACKAGE_FOLDER = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("test-package")
OVERRIDES = "usr/share/lintian/overrides/velumbra"
FAILING = ("E:", "W:", "I:")


class Lintian(unittest.TestCase):
    def test_lintian_reports_no_error_warning_or_information(self):
        debs = sorted(PACKAGE_FOLDER.glob("velumbra_*.deb"))
        self.assertEqual(1, len(debs), f"no single package in {PACKAGE_FOLDER}")
        done = subprocess.run(["lintian", "--display-info", "--pedantic", "--show-overrides", "--no-cfg",
                               "--fail-on", "error,warning,info", str(debs[0])], capture_output=True, text=True)
        print(f"lintian {debs[0].name} (exit {done.returncode}):\n{done.stdout}{done.stderr}", flush=True)
        tags = [line for line in done.stdout.splitlines() if line.startswith(FAILING)]
        self.assertEqual(([], 0), (tags, done.returncode))

    def test_every_override_says_why(self):
        debs = sorted(PACKAGE_FOLDER.glob("velumbra_*.deb"))
        listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(debs[0])], capture_output=True, check=True).stdout
        names = subprocess.run(["tar", "-t"], input=listing, capture_output=True, check=True).stdout.decode()
        if f"./{OVERRIDES}" not in names.splitlines():
            return
        text = subprocess.run(["tar", "-xO", f"./{OVERRIDES}"], input=listing, capture_output=True,
                              check=True).stdout.decode()
        previous = ""
        for line in text.splitlines():
            if line.strip() and not line.startswith("#"):
                self.assertTrue(previous.startswith("#"), f"the override \"{line}\" gives no reason")
            previous = line


if __name__ == "__main__":
    unittest.main(verbosity=2)
