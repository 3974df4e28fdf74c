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

# (what, file, text added at its end, the line or lines the check must print)
BREACHES = [
    ("a Qt header in the album engine", "album/AlbumPlan.cpp", "#include <QString>\n",
     "album/AlbumPlan.cpp:{line}: includes the Qt header QString"),
    ("a Qt module header in base", "base/Paths.cpp", "#include <QtCore/QFile>\n",
     "base/Paths.cpp:{line}: includes the Qt header QtCore/QFile"),
    ("the wizard in velumbra-album", "cli/main.cpp", '#include "ui/Unit1.h"\n',
     "cli/main.cpp:{line}: includes ui/Unit1.h of the desktop program"),
    ("the toolkit in base", "base/Strings.cpp", '  #  include "toolkit/Control.h"\n',
     ("base/Strings.cpp:{line}: includes toolkit/Control.h of the desktop program",
      "base/Strings.cpp:{line}: closes the include cycle base -> toolkit -> base")),
    ("a command's text in base", "base/MessageTexts.h",
     'namespace MessageTexts {\ninline constexpr std::string_view SCliHelpAgain = "x";\n}\n',
     "base/MessageTexts.h:{line}: SCliHelpAgain is used only by cli; it belongs in that layer's texts"),
    ("the engine in the toolkit", "toolkit/Canvas.cpp", '#include "album/AlbumPlan.h"\n',
     "toolkit/Canvas.cpp:{line}: includes album/AlbumPlan.h of album; toolkit may include imaging, base"),
    ("the wizard in a toolkit subfolder", "toolkit/stdctrls/Panel.cpp", '#include "ui/Unit2.h"\n',
     ("toolkit/stdctrls/Panel.cpp:{line}: includes ui/Unit2.h of ui; toolkit may include imaging, base",
      "toolkit/stdctrls/Panel.cpp:{line}: closes the include cycle toolkit -> ui -> toolkit")),
    ("a picture class in the picture layer", "imaging/Thumbnailer.cpp", '#include "toolkit/graphics/Bitmap.h"\n',
     ("imaging/Thumbnailer.cpp:{line}: includes toolkit/graphics/Bitmap.h of the desktop program",
      "imaging/Thumbnailer.cpp:{line}: closes the include cycle imaging -> toolkit -> imaging")),
]

# (what, a line of the drawing, what it becomes, the line the check must print)
DRAWING = "docs/ARCHITECTURE.md"
DRAWN = [
    ("an arrow the layering does not allow", "          imaging  <-  toolkit",
     "  album  <-  imaging  <-  toolkit",
     DRAWING + ":{line}: the drawing has album <- imaging, which the layering does not allow"),
    ("an arrow left out", "<-  cli (velumbra-album)", "", DRAWING + ":{section}: the drawing lacks album <- cli"),
    ("a folder that is no layer", "<-  controls  <-", "<-  widgets  <-",
     DRAWING + ":{line}: the drawing names 'widgets', which is not a layer"),
]


def copy_of_code(tmp, drawing=False):
    copy = Path(tmp)
    for layer in LAYERS:
        if (ROOT / layer).is_dir():
            shutil.copytree(ROOT / layer, copy / layer)
    if drawing:
        (copy / DRAWING).parent.mkdir()
        shutil.copy(ROOT / DRAWING, copy / DRAWING)
    return copy


def check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class LayeringCheck(unittest.TestCase):
    def test_the_code_as_it_is_passes(self):
        done = check(ROOT)
        self.assertEqual((0, ""), (done.returncode, done.stdout))

    def test_each_planted_breach_is_named(self):
        for what, name, text, expected in BREACHES:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="layering-") as tmp:
                copy = copy_of_code(tmp)
                path = copy / name
                before = path.read_text()
                path.write_text(before + text)
                if "SCliHelpAgain" in text:
                    (copy / "cli/Uses.cpp").write_text("auto x = MessageTexts::SCliHelpAgain;\n")
                line = len(before.splitlines()) + (2 if "SCliHelpAgain" in text else 1)
                done = check(copy)
                self.assertEqual(1, done.returncode, done.stdout)
                lines = [expected] if isinstance(expected, str) else list(expected)
                self.assertEqual([text.format(line=line) for text in lines], done.stdout.splitlines())

    def test_the_drawing_shows_the_layering(self):
        lines = (ROOT / DRAWING).read_text().splitlines()
        section = lines.index("## Layers") + 1
        for what, old, new, expected in DRAWN:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="layering-") as tmp:
                copy = copy_of_code(tmp, drawing=True)
                line = next(n for n, text in enumerate(lines, 1) if old in text)
                changed = list(lines)
                changed[line - 1] = changed[line - 1].replace(old, new)
                (copy / DRAWING).write_text("\n".join(changed) + "\n")
                done = check(copy)
                self.assertEqual(1, done.returncode, done.stdout)
                self.assertIn(expected.format(line=line, section=section), done.stdout.splitlines())
                if what == "an arrow the layering does not allow":
                    self.assertNotIn("lacks", done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
