#!/usr/bin/env python3
"""Writes the two Unicode tables a shaped name reads:

facegen/font/shaping_need_table.cpp: the code points that make a name need
shaping, as ascending disjoint ranges. A name needs it when it holds a letter
of a script whose letters change with their neighbours (HarfBuzz gives each
of these a shaper of its own: joining, reordering, conjuncts, stacked marks)
or a character that runs right to left (its direction must be resolved).

- Scripts: every script HarfBuzz 6.0 sends to its Arabic, Hebrew, Indic,
  Khmer, Myanmar, Thai and Universal shapers (SHAPED_SCRIPTS below). Hangul
  only for its conjoining jamo and tone marks: a precomposed syllable (the
  way Korean names are typed) is one glyph of its own, like a Chinese
  character, and goes the way of letters made one by one.
- Direction: the bidirectional classes R, AL and AN, and the controls that
  open a right-to-left embedding, override or isolate (RLE, RLO, RLI).

facegen/font/joining_type_table.cpp: Unicode's joining type of every
character that joins or is transparent to joining, as runs. Unicode's
ArabicShaping.txt lists the joining letters of Arabic, Syriac, N'Ko,
Mongolian, Mandaic, Manichaean, Adlam, Hanifi Rohingya, Sogdian and the
rest; a character it does not list is transparent when it is a mark (Mn, Me)
or a format character (Cf) and non-joining otherwise. Non-joining runs are
left out.

Source: the Unicode Character Database (Debian package unicode-data):
Scripts.txt, HangulSyllableType.txt, ArabicShaping.txt,
extracted/DerivedBidiClass.txt, extracted/DerivedGeneralCategory.txt and
extracted/DerivedJoiningType.txt (checked against the joining types made
here). Run from the repository root:

    python3 tools/gen_shaping_tables.py [/usr/share/unicode]

The output is committed; the build never runs this script. With --check it
writes nothing and exits 0 when the committed files are what it would write,
1 when one differs and 77 (a skipped test) when the data files are missing.
"""

import os
import sys

# The shared helpers live beside this script; importing them must leave no cache in the tree.
sys.dont_write_bytecode = True
from ucd_tables import (code_point_ranges, command_line, render_table,  # noqa: E402
                        unicode_version, write_or_check)

NEED_OUTPUT = "facegen/font/shaping_need_table.cpp"
JOINING_OUTPUT = "facegen/font/joining_type_table.cpp"
UCD_FILES = ("Scripts.txt", "HangulSyllableType.txt", "ArabicShaping.txt",
             "extracted/DerivedBidiClass.txt", "extracted/DerivedGeneralCategory.txt",
             "extracted/DerivedJoiningType.txt")

# The scripts HarfBuzz 6.0 shapes with a shaper of their own
# (hb_ot_shaper_categorize), as Scripts.txt names them; Hangul is taken apart.
SHAPED_SCRIPTS = (
    # Arabic shaper: joining forms.
    "Arabic", "Syriac",
    # Hebrew shaper: marks composed with their letters.
    "Hebrew",
    # Thai shaper: stacked marks, sara am.
    "Thai", "Lao",
    # Indic shaper: conjuncts, reordered vowel signs.
    "Bengali", "Devanagari", "Gujarati", "Gurmukhi", "Kannada", "Malayalam", "Oriya", "Tamil", "Telugu",
    # Khmer and Myanmar shapers.
    "Khmer", "Myanmar",
    # The Universal Shaping Engine.
    "Tibetan", "Mongolian", "Sinhala", "Buhid", "Hanunoo", "Tagalog", "Tagbanwa", "Limbu", "Tai_Le",
    "Buginese", "Kharoshthi", "Syloti_Nagri", "Tifinagh", "Balinese", "Nko", "Phags_Pa", "Cham",
    "Kayah_Li", "Lepcha", "Rejang", "Saurashtra", "Sundanese", "Egyptian_Hieroglyphs", "Javanese",
    "Kaithi", "Meetei_Mayek", "Tai_Tham", "Tai_Viet", "Batak", "Brahmi", "Mandaic", "Chakma", "Miao",
    "Sharada", "Takri", "Duployan", "Grantha", "Khojki", "Khudawadi", "Mahajani", "Manichaean", "Modi",
    "Pahawh_Hmong", "Psalter_Pahlavi", "Siddham", "Tirhuta", "Ahom", "Multani", "Adlam", "Bhaiksuki",
    "Marchen", "Newa", "Masaram_Gondi", "Soyombo", "Zanabazar_Square", "Dogra", "Gunjala_Gondi",
    "Hanifi_Rohingya", "Makasar", "Medefaidrin", "Old_Sogdian", "Sogdian", "Elymaic", "Nandinagari",
    "Nyiakeng_Puachue_Hmong", "Wancho", "Chorasmian", "Dives_Akuru", "Khitan_Small_Script", "Yezidi",
    "Cypro_Minoan", "Old_Uyghur", "Tangsa", "Toto", "Vithkuqi", "Kawi", "Nag_Mundari",
)

# Hangul syllable types of the jamo that compose into syllables.
CONJOINING_JAMO = ("L", "V", "T")
# General categories of Hangul's tone marks, which attach to a syllable.
MARK_CATEGORIES = ("Mn", "Mc", "Me")
# Bidirectional classes that make a name run right to left, in part or whole.
RIGHT_TO_LEFT_CLASSES = ("R", "AL", "AN", "RLE", "RLO", "RLI")

# Joining types kept in the table, as the generated C++ names them.
JOINING_TYPE_NAMES = {
    "R": "rightJoining",
    "L": "leftJoining",
    "D": "dualJoining",
    "C": "joinCausing",
    "T": "transparent",
}
# Unlisted characters of these general categories are transparent to joining.
TRANSPARENT_CATEGORIES = ("Mn", "Me", "Cf")


def property_map(path):
    """Code point to value for every line of a UCD property file."""
    values = {}
    for first, last, value in code_point_ranges(path):
        for cp in range(first, last + 1):
            values[cp] = value
    return values


def shaping_code_points(ucd):
    scripts = property_map(os.path.join(ucd, "Scripts.txt"))
    named = set(scripts.values())
    unknown = [s for s in SHAPED_SCRIPTS if s not in named]
    if unknown:
        raise SystemExit("scripts not in Scripts.txt: %s" % ", ".join(unknown))
    wanted = set(SHAPED_SCRIPTS)
    chosen = {cp for cp, script in scripts.items() if script in wanted}

    syllable_types = property_map(os.path.join(ucd, "HangulSyllableType.txt"))
    chosen |= {cp for cp, kind in syllable_types.items() if kind in CONJOINING_JAMO}
    categories = property_map(os.path.join(ucd, "extracted", "DerivedGeneralCategory.txt"))
    chosen |= {cp for cp, script in scripts.items() if script == "Hangul" and categories.get(cp) in MARK_CATEGORIES}

    classes = property_map(os.path.join(ucd, "extracted", "DerivedBidiClass.txt"))
    chosen |= {cp for cp, bidi in classes.items() if bidi in RIGHT_TO_LEFT_CLASSES}
    return chosen


def ranges_of(code_points, unassigned):
    """Ascending (first, last) ranges of the code points; a gap of unassigned
    code points only (a block's free places) is bridged, so that a letter a
    later Unicode adds there is taken as its neighbours are."""
    ranges = []
    for cp in sorted(code_points):
        if ranges and all(gap in unassigned for gap in range(ranges[-1][1] + 1, cp)):
            ranges[-1] = (ranges[-1][0], cp)
        else:
            ranges.append((cp, cp))
    return ranges


def unassigned_code_points(ucd):
    categories = property_map(os.path.join(ucd, "extracted", "DerivedGeneralCategory.txt"))
    return {cp for cp, category in categories.items() if category == "Cn"}


def joining_types(ucd):
    """Code point to joining type letter, non-joining ones left out."""
    types = {}
    for first, last, value in code_point_ranges(os.path.join(ucd, "ArabicShaping.txt")):
        kind = value.split(";")[1].strip()
        for cp in range(first, last + 1):
            types[cp] = kind
    categories = property_map(os.path.join(ucd, "extracted", "DerivedGeneralCategory.txt"))
    for cp, category in categories.items():
        if cp not in types and category in TRANSPARENT_CATEGORIES:
            types[cp] = "T"
    kept = {cp: kind for cp, kind in types.items() if kind != "U"}
    unknown = set(kept.values()) - set(JOINING_TYPE_NAMES)
    if unknown:
        raise SystemExit("joining types not known here: %s" % ", ".join(sorted(unknown)))

    # Unicode derives the same property for every code point; both must agree.
    derived = property_map(os.path.join(ucd, "extracted", "DerivedJoiningType.txt"))
    derived = {cp: kind for cp, kind in derived.items() if kind != "U"}
    if derived != kept:
        differing = sorted(set(derived.items()) ^ set(kept.items()))[:5]
        raise SystemExit("joining types differ from DerivedJoiningType.txt, e.g. %s" % differing)
    return kept


def joining_runs(types):
    """Ascending (first, last, type) runs of consecutive code points of one type."""
    runs = []
    for cp in sorted(types):
        kind = types[cp]
        if runs and runs[-1][1] == cp - 1 and runs[-1][2] == kind:
            runs[-1] = (runs[-1][0], cp, kind)
        else:
            runs.append((cp, cp, kind))
    return runs


def render_need(ranges, count, version):
    return render_table("tools/gen_shaping_tables.py", version,
                        "%d ranges covering %d code points." % (len(ranges), count),
                        "facegen/font/shaping_need.h", "facegen", "CodePointRange", "shapingNeedRanges",
                        "shapingNeedRangeCount", ["{0x%04X, 0x%04X}" % r for r in ranges])


def render_joining(runs, count, version):
    return render_table("tools/gen_shaping_tables.py", version,
                        "%d runs covering %d code points that join or are transparent to joining." % (len(runs), count),
                        "facegen/font/joining_types.h", "facegen", "JoiningRun", "joiningRuns", "joiningRunCount",
                        ["{0x%04X, 0x%04X, JoiningType::%s}" % (first, last, JOINING_TYPE_NAMES[kind])
                         for first, last, kind in runs])


def main():
    ucd, check = command_line(UCD_FILES, "the shaping tables are")

    version = unicode_version(ucd)
    need = shaping_code_points(ucd)
    need_ranges = ranges_of(need, unassigned_code_points(ucd))
    types = joining_types(ucd)
    runs = joining_runs(types)
    outputs = {
        NEED_OUTPUT: render_need(need_ranges, len(need), version),
        JOINING_OUTPUT: render_joining(runs, len(types), version),
    }

    status = write_or_check(outputs, check, "tools/gen_shaping_tables.py", version, ucd)
    if not check:
        print("%d ranges, %d code points need shaping; %d joining runs, %d code points"
              % (len(need_ranges), len(need), len(runs), len(types)))
    return status


if __name__ == "__main__":
    sys.exit(main())
