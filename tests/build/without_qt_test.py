#!/usr/bin/env python3
"""The album engine and velumbra-album configure and build on a machine
without Qt and without GoogleTest: CMake is told that neither exists
(CMAKE_DISABLE_FIND_PACKAGE_...), the desktop program is off, and so are the
tests. The tree that results holds velumbra-album, which runs and links no Qt
library, and no wizard. With the tests on, the engine's tests configure
without Qt as well (they need GoogleTest only), and so does the engine's
bench reference, the plain copy loop; the wizard's benches do not come.

The build tree is kept, so a later run only builds what changed.

Usage: without_qt_test.py SOURCE_ROOT BUILD_FOLDER [COMPILER_LAUNCHER]
"""
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

SOURCE = Path(sys.argv.pop(1))
FOLDER = Path(sys.argv.pop(1))
LAUNCHER = sys.argv.pop(1) if len(sys.argv) > 1 else ""

HIDDEN = ["-DVELUMBRA_DESKTOP=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON", "-DCMAKE_COMPILE_WARNING_AS_ERROR=ON"]
if LAUNCHER:
    HIDDEN += [f"-DCMAKE_CXX_COMPILER_LAUNCHER={LAUNCHER}", f"-DCMAKE_C_COMPILER_LAUNCHER={LAUNCHER}"]


def run(*cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


class WithoutQt(unittest.TestCase):
    def configure(self, folder, *options):
        done = run("cmake", "-S", str(SOURCE), "-B", str(folder), *HIDDEN, *options)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        return (folder / "CMakeCache.txt").read_text()

    def test_engine_and_velumbra_album_build_without_qt_and_googletest(self):
        folder = FOLDER / "engine"
        cache = self.configure(folder, "-DBUILD_TESTING=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON")
        self.assertNotIn("Qt6_DIR:PATH=/", cache)
        built = run("cmake", "--build", str(folder), "-j", "2")
        self.assertEqual(0, built.returncode, built.stdout[-4000:] + built.stderr)
        program = folder / "bin/velumbra-album"
        self.assertEqual(["left.bmp", "right.bmp", "velumbra-album"], sorted(p.name for p in (folder / "bin").iterdir()))
        version = run(str(program), "--version")
        self.assertEqual((0, "velumbra-album 0.1.0\n"), (version.returncode, version.stdout))
        libraries = run("ldd", str(program)).stdout
        self.assertNotIn("Qt", libraries)
        self.assertNotIn("gtest", libraries)

    def test_the_engines_tests_configure_without_qt(self):
        folder = FOLDER / "engine-tests"
        shutil.rmtree(folder, ignore_errors=True)
        self.configure(folder, "-DBUILD_TESTING=ON")
        targets = run("cmake", "--build", str(folder), "--target", "help").stdout
        for wanted in ("base_tests", "album_tests", "cli_tests", "velumbra-album", "bench_copy_loop"):
            self.assertIn(f"... {wanted}", targets)
        for unwanted in ("velumbra\n", "ui_tests", "velumbra_toolkit", "bench_wizard", "bench_jpeg_preview", "bench_startup"):
            self.assertNotIn(f"... {unwanted}", targets)


if __name__ == "__main__":
    unittest.main(verbosity=2)
