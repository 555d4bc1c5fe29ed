#!/usr/bin/env python3
"""The include rules of src/, read from the files' #include lines of a path of
src/ (written "..." or <...>), and its links, read from its CMakeLists.txt
files: a library or executable links only libraries that one of its files
includes a header of.

Usage: layers.py <src folder>. Prints each broken rule, one a line, and exits
with 1 when there is one. scripts/check-layers runs it.
"""
import os
import re
import sys
from pathlib import Path

# The two floors under every library above them. platform includes only
# platform, common only platform and itself.
BASE = {"platform", "common"}

# The folders of platform/ with widgets; the others never include them.
# report paints through Qt Gui, its preview window lives in ui.
PLATFORM_WIDGETS = {"ui"}

SUBSYSTEMS = [
    "payment_documents",
    "distributions",
    "estimates",
    "estimate_change_registers",
    "estimate_change_editors",
    "period_plans",
]

# What each top folder of src/ may include besides itself.
MAY_INCLUDE = {
    "platform": set(),
    "common": {"platform"},
    "app": set(BASE),
    "dictionaries": BASE | {"app"},
    "excel_reports": BASE | {"app"},
    "documentwindows": BASE | {"dictionaries", "excel_reports", "app"},
    "main": None,  # the executable wires everything
}
for subsystem in SUBSYSTEMS:
    MAY_INCLUDE[subsystem] = BASE | {"dictionaries", "excel_reports", "documentwindows", "app"}
# A subsystem that calls across into another, never the reverse.
MAY_INCLUDE["estimate_change_editors"].add("estimate_change_registers")

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)")
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "OBJECT"}


def includes(src):
    """Each file of src/ with each header of src/ it includes, as a path from
    src/: "..." is looked for beside the file first, as the compiler does;
    a path from src/ counts however it is written, "platform/../common/x.h"
    as "common/x.h"."""
    tops = {folder.name for folder in src.iterdir() if folder.is_dir()}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        for quoted, angled in INCLUDE.findall(file.read_text(encoding="utf-8")):
            header = Path(os.path.normpath(quoted or angled))
            beside = Path(os.path.normpath(file.parent / header))
            if quoted and beside.is_file() and beside.is_relative_to(src):
                header = beside.relative_to(src)
            if len(header.parts) > 1 and header.parts[0] in tops:
                yield file.relative_to(src), header


class Targets:
    """The libraries and executables of src/: the folder of each one's
    CMakeLists.txt, its sources and the targets it links."""

    def __init__(self, src):
        self.folder, self.sources, self.links = {}, {}, {}
        for cmake in sorted(src.rglob("CMakeLists.txt")):
            folder = cmake.parent.relative_to(src)
            text = re.sub(r"#.*", "", cmake.read_text(encoding="utf-8"))
            for command, arguments in COMMAND.findall(text):
                name, *words = [w for w in arguments.split() if w not in KEYWORDS]
                if command == "target_link_libraries":
                    self.links.setdefault(name, []).extend(words)
                else:
                    self.folder[name] = folder
                    self.sources[name] = {folder / w for w in words if w.endswith(".cpp")}

    def owners(self, file):
        """The targets a file of src/ belongs to: the one compiling it or its
        .cpp, else those whose CMakeLists.txt is nearest above it."""
        source = file.with_suffix(".cpp")
        named = {t for t, sources in self.sources.items() if source in sources}
        if named:
            return named
        for folder in file.parents:
            near = {t for t, f in self.folder.items() if f == folder}
            if near:
                return near
        return set()


def loose_links(src, files):
    """The links to a library of src/ that no file of the linking target
    includes a header of."""
    targets = Targets(src)
    needed = {}
    for file, header in files:
        for target in targets.owners(file):
            needed.setdefault(target, set()).update(targets.owners(header))
    for target, links in sorted(targets.links.items()):
        for library in links:
            if library in targets.folder and library not in needed.get(target, set()):
                yield f"{target} links {library} and includes none of it"


def folder_cycles(edges):
    """The pairs of folders that reach each other, each pair once."""
    reach = {a: set(bs) for a, bs in edges.items()}
    changed = True
    while changed:
        changed = False
        for a in reach:
            more = set().union(*(reach.get(b, set()) for b in reach[a])) - reach[a]
            if more:
                reach[a] |= more
                changed = True
    return sorted({tuple(sorted((a, b))) for a in reach for b in reach[a] if a != b and a in reach.get(b, ())})


def main():
    src = Path(sys.argv[1]).resolve()
    broken = []
    inside = {subsystem: {} for subsystem in SUBSYSTEMS}
    files = list(includes(src))
    for file, header in files:
        top, target = file.parts[0], header.parts[0]
        allowed = MAY_INCLUDE.get(top, set())
        if allowed is not None and target != top and target not in allowed:
            broken.append(f"{file} includes {header}: {top} may not include {target}")
        if top == target == "platform" and len(file.parts) > 2 and len(header.parts) > 2:
            here, there = file.parts[1], header.parts[1]
            if there in PLATFORM_WIDGETS and here not in PLATFORM_WIDGETS:
                broken.append(f"{file} includes {header}: platform/{here} has no widgets")
        if header.name.endswith("_p.h") and file.parent != header.parent:
            broken.append(f"{file} includes {header}, private to {header.parent}")
        if top in inside and target == top and len(file.parts) > 2 and len(header.parts) > 2:
            here, there = file.parts[1], header.parts[1]
            if here == there:
                continue
            inside[top].setdefault(here, set()).add(there)
            if there == "register":
                broken.append(f"{file} includes {header}: only register/ includes register/")
            if here == "core":
                broken.append(f"{file} includes {header}: core/ includes no other folder of {top}")
    for subsystem, edges in inside.items():
        for a, b in folder_cycles(edges):
            broken.append(f"{subsystem}/{a} and {subsystem}/{b} include each other")
    broken.extend(loose_links(src, files))
    for line in broken:
        print(f"check-layers: {line}")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
