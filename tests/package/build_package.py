#!/usr/bin/env python3
"""Builds the Debian package of a build tree into a folder of its own, the
way `make package` does (cpack with the tree's configuration).

Usage: build_package.py BUILD_FOLDER PACKAGE_FOLDER
"""
import shutil
import subprocess
import sys
from pathlib import Path

build, folder = Path(sys.argv[1]), Path(sys.argv[2])
shutil.rmtree(folder, ignore_errors=True)
folder.mkdir(parents=True)
subprocess.run(["cpack", "-G", "DEB", "-B", str(folder), "--config", str(build / "CPackConfig.cmake")],
               cwd=build, check=True)
debs = sorted(folder.glob("velumbra_*.deb"))
if len(debs) != 1:
    sys.exit(f"expected one package in {folder}, found {debs}")
print(debs[0])
