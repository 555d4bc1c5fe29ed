"""scripts/layers.py on source trees of two or three libraries, written for each case."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

LAYERS = Path(__file__).resolve().parents[2] / "scripts" / "layers.py"

# platform/core, common over it, and app over common, linked as each case says;
# each case adds its files.
BASE = {
    "platform/core/CMakeLists.txt": "add_library(platform_core STATIC clock.cpp)\n"
    "target_link_libraries(platform_core PUBLIC Qt6::Core)\n",
    "platform/core/clock.h": "",
    "platform/core/clock.cpp": '#include "platform/core/clock.h"\n',
    "common/tdm.h": "",
}


def check(files):
    """layers.py's lines and exit code on BASE with `files` over it."""
    with tempfile.TemporaryDirectory() as folder:
        src = Path(folder)
        for name, text in {**BASE, **files}.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text, encoding="utf-8")
        run = subprocess.run([sys.executable, str(LAYERS), str(src)], capture_output=True, text=True)
        return run.stdout.splitlines(), run.returncode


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


if __name__ == "__main__":
    unittest.main()
