#!/usr/bin/env python3
"""Writes the seed corpus of the DBF reader's fuzz target.

Usage: tools/make-dbf-fuzz-corpus.py [folder]
(default: tests/platform/dbf/corpus beside this script's folder). The output
is the same on every run, so the committed files change only when this
script does. Files named valid-* are tables the reader must open; bad-* are
tables it must refuse with an error.
"""

import os
import struct
import sys

HEADER_DATE = (126, 3, 5)  # 2026-03-05, year byte as year - 1900

# A table of every field type the reader knows, Cyrillic text included.
FIELDS = [
    ("NAME", "C", 20, 0),
    ("SUM", "N", 12, 2),
    ("RATE", "F", 10, 4),
    ("DT", "D", 8, 0),
    ("OK", "L", 1, 0),
    ("NOTE", "M", 10, 0),
]

ROWS = [
    (" ", {"NAME": "Бюджетна установа", "SUM": "1234.50", "RATE": "0.2850", "DT": "20260305", "OK": "T", "NOTE": "1"}),
    ("*", {"NAME": "Київ, вул. Хрещатик", "SUM": "-0.05", "RATE": "", "DT": "", "OK": "F", "NOTE": ""}),
    (" ", {"NAME": "ЄДРПОУ 01234567", "SUM": "", "RATE": "100", "DT": "19991231", "OK": "?", "NOTE": ""}),
]

# Values a field may hold that are no number, no date, no logical.
ODD_ROWS = [
    (" ", {"NAME": "", "SUM": "***", "RATE": "1.2.3", "DT": "20241340", "OK": " ", "NOTE": "x"}),
    (" ", {"NAME": "\0\0\0", "SUM": "1e5", "RATE": "--1", "DT": "abcdefgh", "OK": "y", "NOTE": "\0"}),
    (" ", {"NAME": "\x1a\x0d", "SUM": "99999999999", "RATE": ".", "DT": "00000000", "OK": "\0", "NOTE": ""}),
]


def descriptor(name, kind, width, decimals):
    return name.encode("ascii").ljust(11, b"\0") + kind.encode("ascii") + bytes(4) + bytes([width, decimals]) + bytes(14)


def field_bytes(kind, width, value, codec):
    data = value.encode(codec, errors="replace")
    if kind in "NF" or (kind == "M" and value.strip(" \0")):
        data = data.rjust(width)
    return data.ljust(width)[:width]


def table(fields=FIELDS, rows=ROWS, lang=0x65, codec="cp866", extra_header=b"", count=None, record_length=None):
    """Header, records and end byte; count and record_length override the true values."""
    header_length = 32 + 32 * len(fields) + 1 + len(extra_header)
    length = 1 + sum(width for _, _, width, _ in fields)
    prefix = bytes([3, *HEADER_DATE])
    prefix += struct.pack("<iHH", len(rows) if count is None else count, header_length,
                          length if record_length is None else record_length)
    prefix += bytes(17) + bytes([lang]) + bytes(2)
    out = prefix + b"".join(descriptor(*f) for f in fields) + b"\r" + extra_header
    for flag, values in rows:
        out += flag.encode("ascii")
        out += b"".join(field_bytes(kind, width, values.get(name, ""), codec) for name, kind, width, _ in fields)
    return out + b"\x1a"


def patched(data, offset, raw):
    return data[:offset] + raw + data[offset + len(raw):]


def corpus():
    valid = table()
    files = {
        "valid-all-types-866.dbf": valid,
        "valid-all-types-1251.dbf": table(lang=0xC9, codec="cp1251"),
        "valid-guess-866.dbf": table(lang=0, codec="cp866"),
        "valid-guess-1251.dbf": table(lang=0, codec="cp1251"),
        # Some writers leave 263 header bytes whatever the fields.
        "valid-long-header.dbf": table(lang=0x57, codec="cp1251", extra_header=bytes(263 - (32 + 32 * len(FIELDS) + 1))),
        "valid-empty.dbf": table(rows=[]),
        "valid-odd-values.dbf": table(rows=ODD_ROWS),
        "bad-short.dbf": valid[:20],
        "bad-no-terminator.dbf": patched(valid, 32 + 32 * len(FIELDS), b" "),
        "bad-count-too-big.dbf": table(count=len(ROWS) + 1),
        "bad-truncated-record.dbf": valid[:-6],
        "bad-widths.dbf": table(record_length=1 + sum(f[2] for f in FIELDS) - 1),
        "bad-unknown-type.dbf": patched(valid, 32 + 32 + 11, b"X"),
    }
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "platform", "dbf", "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(corpus().items()):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
