#!/usr/bin/env python3
"""Writes text/unicode_upper_case.cpp: Unicode's simple uppercase mapping
(UnicodeData.txt field 12) for every cased letter that toUpper's own Latin
table does not decide, as runs of code points that share one offset to their
capitals: Greek, Cyrillic, Armenian, Georgian, Cherokee, Glagolitic, Coptic,
Deseret, Adlam and every other script the data has, and the Latin letters
beyond the table's ranges (Romanian s and t with comma below, Pinyin's a with
caron, the Latin Extended-B and Extended Additional letters).

The table's ranges are left out on purpose: Basic Latin, Latin-1, Latin
Extended-A, the Vietnamese horn letters and U+1EA0..U+1EF9 keep exactly what
toUpper's table does with them, including what it leaves as typed there
(U+00DF, U+00FF, U+0131, U+0138, U+0149, U+017F). One code point maps to one
code point, so a name keeps its length.

Source: the Unicode Character Database (Debian package unicode-data):
UnicodeData.txt for the mappings, Scripts.txt and ScriptExtensions.txt for
the script of each letter. Run from the repository root:

    python3 tools/gen_upper_case.py [/usr/share/unicode]

The output is committed; the build never runs this script. With --check it
writes nothing and exits 0 when the committed file is what it would write,
1 when it differs and 77 (a skipped test) when the data files are missing.
"""

import os
import sys

# The shared helpers live beside this script; importing them must leave no cache in the tree.
sys.dont_write_bytecode = True
from ucd_tables import (code_point_ranges, command_line, render_table,  # noqa: E402
                        unicode_version, write_or_check)

OUTPUT = "text/unicode_upper_case.cpp"
UCD_FILES = ("UnicodeData.txt", "Scripts.txt", "ScriptExtensions.txt")

# Code points whose upper case toUpper's own Latin table decides, both ends included.
LATIN_TABLE_RANGES = ((0x0000, 0x017F), (0x01A0, 0x01A1), (0x01AF, 0x01B0), (0x1EA0, 0x1EF9))

# The most code points apart two members of one run may be: 1 for a block of
# small letters after a block of capitals, 2 for alternating capital/small pairs.
STRIDES = (1, 2)


def read_scripts(ucd):
    script, extensions = {}, {}
    for first, last, value in code_point_ranges(os.path.join(ucd, "Scripts.txt")):
        for cp in range(first, last + 1):
            script[cp] = value
    for first, last, value in code_point_ranges(os.path.join(ucd, "ScriptExtensions.txt")):
        for cp in range(first, last + 1):
            extensions[cp] = value.split()
    return script, extensions


def read_upper_mappings(ucd):
    upper = {}
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if fields[12]:
                upper[int(fields[0], 16)] = int(fields[12], 16)
    return upper


def takes_unicode_mapping(cp, script, extensions):
    """Whether cp is upper-cased by Unicode's mapping rather than by the Latin table.

    Every code point in the table's ranges is the table's. Beyond them letters
    take the mapping, Latin ones included. Common and Inherited characters
    belong to no script of their own; they follow the one script their
    Script_Extensions names (U+0345 COMBINING GREEK YPOGEGRAMMENI is Greek only
    and becomes U+0399, as Greek capitals write the iota subscript). Those
    shared by every script stay as typed: U+00B5 MICRO SIGN lies in the
    table's ranges anyway, and the circled letters U+24D0..U+24E9 are symbols
    whose capitals are other symbols.
    """
    if any(first <= cp <= last for first, last in LATIN_TABLE_RANGES):
        return False
    own = script.get(cp, "Unknown")
    if own in ("Common", "Inherited"):
        named = extensions.get(cp, [])
        return len(named) == 1
    return True


def selected_mappings(ucd):
    script, extensions = read_scripts(ucd)
    upper = read_upper_mappings(ucd)
    selected = {cp: up for cp, up in upper.items() if takes_unicode_mapping(cp, script, extensions)}
    for cp, up in selected.items():
        # Capitals of capitals: upper-casing twice must give what once gives.
        if up in upper:
            raise SystemExit("U+%04X upper-cases to U+%04X, which has an upper case itself" % (cp, up))
        if (script.get(up) == "Latin") != (script.get(cp) == "Latin"):
            raise SystemExit("U+%04X upper-cases into another script (U+%04X)" % (cp, up))
        if any(first <= up <= last for first, last in LATIN_TABLE_RANGES):
            raise SystemExit("U+%04X upper-cases into the Latin table's ranges (U+%04X)" % (cp, up))
    return selected


def runs_of(selected):
    """Groups the mappings into runs: (first, last, delta, stride).

    Code points are taken in ascending order and each either extends the
    latest run (same offset, the run's stride apart) or starts a new one, so
    no run spans a code point of another and a binary search over the first
    code points finds the only run that can hold a code point.
    """
    runs = []
    for cp in sorted(selected):
        delta = selected[cp] - cp
        if runs:
            first, last, run_delta, stride = runs[-1]
            if run_delta == delta:
                if first == last and cp - last in STRIDES:
                    runs[-1] = (first, cp, delta, cp - last)
                    continue
                if first != last and cp - last == stride:
                    runs[-1] = (first, cp, delta, stride)
                    continue
        runs.append((cp, cp, delta, 1))
    return runs


def render(runs, mapped_count, version):
    return render_table("tools/gen_upper_case.py", version,
                        "%d runs covering %d code points beyond the Latin table's ranges." % (len(runs), mapped_count),
                        "text/unicode_upper_case.h", "text", "UpperCaseRun", "upperCaseRuns", "upperCaseRunCount",
                        ["{0x%04X, 0x%04X, %d, %d}" % run for run in runs])


def main():
    ucd, check = command_line(UCD_FILES, "the upper-case table is")

    selected = selected_mappings(ucd)
    runs = runs_of(selected)
    version = unicode_version(ucd)
    text = render(runs, len(selected), version)

    return write_or_check({OUTPUT: text}, check, "tools/gen_upper_case.py", version, ucd)


if __name__ == "__main__":
    sys.exit(main())
