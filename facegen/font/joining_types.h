#pragma once
// Unicode's joining types: which letters of Arabic, Syriac, N'Ko, Mongolian
// and the other joining scripts connect to their neighbours, in logical
// order (the order they are typed), whatever the font draws.

#include <cstdint>
#include <string>

namespace facegen {

/// How a character joins its neighbours in logical order.
enum class JoiningType : uint8_t {
    nonJoining,    ///< joins neither neighbour (Latin letters, digits, spaces, ...)
    rightJoining,  ///< joins the character before it only (Arabic alef, dal, reh, waw)
    leftJoining,   ///< joins the character after it only
    dualJoining,   ///< joins both neighbours (Arabic beh, hah, meem, ...)
    joinCausing,   ///< makes its neighbours join it (tatweel, zero width joiner)
    transparent,   ///< skipped when looking for the neighbours (marks, format characters)
};

/// Code points first to last, all of one joining type.
struct JoiningRun {
    uint32_t first;    ///< first code point of the run
    uint32_t last;     ///< last code point of the run (inclusive)
    JoiningType type;  ///< their joining type
};

/// Every code point that is not non-joining, as ascending disjoint runs.
/// Generated from the Unicode Character Database by tools/gen_shaping_tables.py.
extern const JoiningRun joiningRuns[];

/// Entries in joiningRuns.
extern const int joiningRunCount;

/// The joining type of a code point.
JoiningType joiningTypeOf(char32_t codepoint);

/// Whether the characters either side of `boundary` (an index into `text`:
/// the last one before it and the first one from it, marks skipped) join.
bool joinsAcross(const std::u32string& text, std::size_t boundary);

} // namespace facegen
