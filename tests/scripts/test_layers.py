"""scripts/layers.py on source trees of two or three libraries, written for
each case, and on copies of src/ with one include or link planted."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LAYERS = ROOT / "scripts" / "layers.py"

# platform/core, common over it, and app over common, linked as each case says;
# each case adds its files.
BASE = {
    "platform/core/CMakeLists.txt": "add_library(platform_core STATIC clock.cpp)\n"
    "target_link_libraries(platform_core PUBLIC Qt6::Core)\n",
    "platform/core/clock.h": "",
    "platform/core/clock.cpp": '#include "platform/core/clock.h"\n',
    "common/tdm.h": "",
}


def run_layers(src):
    run = subprocess.run([sys.executable, str(LAYERS), str(src)], capture_output=True, text=True)
    return run.stdout.splitlines(), run.returncode


def check(files):
    """layers.py's lines and exit code on BASE with `files` over it."""
    with tempfile.TemporaryDirectory() as folder:
        src = Path(folder)
        for name, text in {**BASE, **files}.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text, encoding="utf-8")
        return run_layers(src)


def check_planted(file, old, new):
    """layers.py's lines and exit code on a copy of src/ whose `file` has
    `old` replaced by `new` (appended when `old` is empty)."""
    with tempfile.TemporaryDirectory() as folder:
        src = Path(folder) / "src"
        shutil.copytree(ROOT / "src", src)
        text = (src / file).read_text(encoding="utf-8")
        assert old in text, f"{file} holds no {old!r}"
        (src / file).write_text(text.replace(old, new, 1) if old else text + new, encoding="utf-8")
        return run_layers(src)


class LinkTest(unittest.TestCase):
    CASES = [
        (
            "a link that a source's include needs passes",
            {
                "common/CMakeLists.txt": "add_library(common STATIC tdm.cpp)\n"
                "target_link_libraries(common PUBLIC platform_core)\n",
                "common/tdm.cpp": '#include "platform/core/clock.h"\n',
            },
            [],
        ),
        (
            "a link that only a header's include needs passes",
            {
                "common/CMakeLists.txt": "add_library(common STATIC tdm.cpp)\n"
                "target_link_libraries(common PUBLIC platform_core)\n",
                "common/tdm.h": '#include "platform/core/clock.h"\n',
                "common/tdm.cpp": '#include "common/tdm.h"\n',
            },
            [],
        ),
        (
            "a link that no include needs is reported",
            {
                "common/CMakeLists.txt": "add_library(common STATIC tdm.cpp)\n"
                "target_link_libraries(common\n  PUBLIC Qt6::Core # the strings\n  PRIVATE platform_core)\n",
                "common/tdm.cpp": '#include "common/tdm.h"\n',
            },
            ["check-layers: common links platform_core and includes none of it"],
        ),
        (
            "an include of another library of the same folder does not count",
            {
                "common/CMakeLists.txt": "add_library(common STATIC tdm.cpp)\n"
                "target_link_libraries(common PUBLIC platform_core)\n"
                "add_library(common_clock STATIC clocks.cpp)\n"
                "target_link_libraries(common_clock PUBLIC platform_core)\n",
                "common/tdm.cpp": '#include "common/tdm.h"\n',
                "common/clocks.cpp": '#include "platform/core/clock.h"\n',
            },
            ["check-layers: common links platform_core and includes none of it"],
        ),
        (
            "an executable's links are checked too",
            {
                "main/CMakeLists.txt": "add_executable(program main.cpp)\n"
                "target_link_libraries(program PRIVATE platform_core Qt6::Widgets)\n",
                "main/main.cpp": '#include "common/tdm.h"\n',
            },
            ["check-layers: program links platform_core and includes none of it"],
        ),
    ]

    def test_links(self):
        for name, files, expected in self.CASES:
            with self.subTest(name):
                lines, code = check(files)
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)


class PlantedTest(unittest.TestCase):
    """Each rule of DESIGN and STYLE broken once in a copy of src/: the
    check names the break (and whatever src/ itself breaks, unchanged)."""

    CASES = [
        (
            "platform includes common",
            ("platform/data/money.cpp", "", '#include "common/tdm.h"\n'),
            ["platform/data/money.cpp includes common/tdm.h: platform may not include common"],
        ),
        (
            "a platform layer without widgets includes platform/ui",
            ("platform/sql/connection.cpp", "", '#include "platform/ui/messageservice.h"\n'),
            ["platform/sql/connection.cpp includes platform/ui/messageservice.h: platform/sql has no widgets"],
        ),
        (
            "the report engine includes platform/ui",
            ("platform/report/layout.cpp", "", "#include <platform/ui/reportpreview.h>\n"),
            ["platform/report/layout.cpp includes platform/ui/reportpreview.h: platform/report has no widgets"],
        ),
        (
            "common includes a subsystem",
            ("common/tdm.cpp", "", '#include "estimates/commands.h"\n'),
            ["common/tdm.cpp includes estimates/commands.h: common may not include estimates"],
        ),
        (
            "an include written with <...> goes up",
            ("common/tdm.cpp", "", "#include <app/tfrmmainform.h>\n"),
            ["common/tdm.cpp includes app/tfrmmainform.h: common may not include app"],
        ),
        (
            "an include by a path from the file's folder goes up",
            ("platform/data/money.cpp", "", '#include "../../common/tdm.h"\n'),
            ["platform/data/money.cpp includes common/tdm.h: platform may not include common"],
        ),
        (
            "an include through its own floor goes up",
            ("platform/data/money.cpp", "", '#include "platform/../common/tdm.h"\n'),
            ["platform/data/money.cpp includes common/tdm.h: platform may not include common"],
        ),
        (
            "a link that no include needs",
            ("platform/sql/CMakeLists.txt", "PUBLIC platform_dbf", "PUBLIC platform_xlsx platform_dbf"),
            ["platform_sql links platform_xlsx and includes none of it"],
        ),
    ]

    def test_each_planted_break_is_refused(self):
        before, _ = run_layers(ROOT / "src")
        for name, planted, expected in self.CASES:
            with self.subTest(name):
                lines, code = check_planted(*planted)
                self.assertEqual([line for line in lines if line not in before],
                                 [f"check-layers: {line}" for line in expected])
                self.assertEqual(code, 1)


if __name__ == "__main__":
    unittest.main()
