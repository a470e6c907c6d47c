#pragma once
// Which names must be laid out by the shaper rather than letter by letter: a
// name with a letter of a script whose letters change with their neighbours
// (Arabic and Syriac join; Devanagari, Bengali, Tamil and the other Indic
// scripts build conjuncts and move vowel signs; Thai, Lao, Khmer, Myanmar and
// Tibetan stack marks; ...) or with a character that runs right to left
// (Hebrew, Arabic, Thaana, N'Ko, a right-to-left mark). Latin, Greek,
// Cyrillic and the like, and Chinese, Japanese and precomposed Korean, whose
// characters are each one glyph of their own, need no shaping.

#include <cstdint>
#include <string>

namespace facegen {

/// Code points first to last, both included.
struct CodePointRange {
    uint32_t first;  ///< first code point of the range
    uint32_t last;   ///< last code point of the range (inclusive)
};

/// The code points that need shaping, ascending and disjoint. Generated from
/// the Unicode Character Database by tools/gen_shaping_tables.py.
extern const CodePointRange shapingNeedRanges[];

/// Entries in shapingNeedRanges.
extern const int shapingNeedRangeCount;

/// Whether a name holding this code point needs shaping.
bool needsShaping(char32_t codepoint);

/// Whether the name holds any code point that needs shaping.
bool needsShaping(const std::u32string& name);

} // namespace facegen
