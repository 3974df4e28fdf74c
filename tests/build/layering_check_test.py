#!/usr/bin/env python3
"""scripts/check-layering finds each kind of breach it is there for, in a copy
of the code with the breach planted, and passes the code as it is.

Usage: layering_check_test.py SOURCE_ROOT
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts/check-layering"
LAYERS = ("base", "imaging", "album", "cli", "toolkit", "controls", "ui")

# (what, file, text added at its end, a line the check must print)
BREACHES = [
    ("a Qt header in the album engine", "album/AlbumPlan.cpp", "#include <QString>\n",
     "album/AlbumPlan.cpp:{line}: includes the Qt header QString"),
    ("a Qt module header in base", "base/Paths.cpp", "#include <QtCore/QFile>\n",
     "base/Paths.cpp:{line}: includes the Qt header QtCore/QFile"),
    ("the wizard in velumbra-album", "cli/main.cpp", '#include "ui/Unit1.h"\n',
     "cli/main.cpp:{line}: includes ui/Unit1.h of the desktop program"),
    ("the toolkit in base", "base/Strings.cpp", '  #  include "toolkit/Control.h"\n',
     "base/Strings.cpp:{line}: includes toolkit/Control.h of the desktop program"),
    ("a command's text in base", "base/MessageTexts.h",
     'namespace MessageTexts {\ninline constexpr std::string_view SCliHelpAgain = "x";\n}\n',
     "base/MessageTexts.h:{line}: SCliHelpAgain is used only by cli; it belongs in that layer's texts"),
]


def check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class LayeringCheck(unittest.TestCase):
    def test_the_code_as_it_is_passes(self):
        done = check(ROOT)
        self.assertEqual((0, ""), (done.returncode, done.stdout))

    def test_each_planted_breach_is_named(self):
        for what, name, text, expected in BREACHES:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="layering-") as tmp:
                copy = Path(tmp)
                for layer in LAYERS:
                    if (ROOT / layer).is_dir():
                        shutil.copytree(ROOT / layer, copy / layer)
                path = copy / name
                before = path.read_text()
                path.write_text(before + text)
                if "SCliHelpAgain" in text:
                    (copy / "cli/Uses.cpp").write_text("auto x = MessageTexts::SCliHelpAgain;\n")
                line = len(before.splitlines()) + (2 if "SCliHelpAgain" in text else 1)
                done = check(copy)
                self.assertEqual(1, done.returncode, done.stdout)
                self.assertEqual([expected.format(line=line)], done.stdout.splitlines())


if __name__ == "__main__":
    unittest.main(verbosity=2)
