#!/usr/bin/env python3
"""The include rules of src/, read from the files' #include "..." lines.

Usage: layers.py <src folder>. Prints each broken rule, one a line, and exits
with 1 when there is one. scripts/check-layers runs it.
"""
import re
import sys
from pathlib import Path

# The folders below every library: any file may include them.
BASE = {"platform", "common"}

SUBSYSTEMS = [
    "payment_documents",
    "distributions",
    "estimates",
    "estimate_change_registers",
    "estimate_change_editors",
    "period_plans",
]

# What each top folder of src/ may include besides itself and BASE.
MAY_INCLUDE = {
    "platform": set(),
    "common": set(),
    "app": set(),
    "dictionaries": {"app"},
    "excel_reports": {"app"},
    "documentwindows": {"dictionaries", "excel_reports", "app"},
    "main": None,  # the executable wires everything
}
for subsystem in SUBSYSTEMS:
    MAY_INCLUDE[subsystem] = {"dictionaries", "excel_reports", "documentwindows", "app"}
# A subsystem that calls across into another, never the reverse.
MAY_INCLUDE["estimate_change_editors"].add("estimate_change_registers")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def includes(src):
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        for header in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if "/" in header:
                yield file.relative_to(src), Path(header)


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
    src = Path(sys.argv[1])
    broken = []
    inside = {subsystem: {} for subsystem in SUBSYSTEMS}
    for file, header in includes(src):
        top, target = file.parts[0], header.parts[0]
        allowed = MAY_INCLUDE.get(top, set())
        if allowed is not None and target != top and target not in BASE and target not in allowed:
            broken.append(f"{file} includes {header}: {top} may not include {target}")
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
    for line in broken:
        print(f"check-layers: {line}")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
