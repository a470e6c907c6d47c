#pragma once
// Letter-plus-combining-accent pairs that fold into one precomposed letter.

#include <cstdint>

namespace text {

/// One composition: a base letter followed by a combining mark gives one letter.
struct MarkComposition {
    uint32_t base;       ///< code point of the letter typed first
    uint32_t mark;       ///< combining mark, U+0300..U+036F
    uint32_t composed;   ///< the precomposed letter that replaces both
};

/// Entries in markCompositions.
constexpr int markCompositionCount = 374;

/// The compositions, strictly ascending by (base, mark); generated from the
/// Unicode Character Database by tools/gen_mark_composition.py.
extern const MarkComposition markCompositions[markCompositionCount];

/// The letter that base followed by mark composes to, or 0 when the pair has none.
uint32_t composeMark(uint32_t base, uint32_t mark);

} // namespace text
