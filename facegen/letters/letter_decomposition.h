#pragma once
// Precomposed Latin letters as a base letter and combining marks, in the
// order a canonical decomposition puts them: what the letter composer needs
// to know which letter and which accents make a letter the font lacks.

#include <cstdint>

namespace facegen {

/// One precomposed letter taken apart.
struct LetterDecomposition {
    uint32_t letter;    ///< the precomposed letter
    uint32_t base;      ///< the letter without accents
    uint32_t marks[2];  ///< combining marks in canonical order; 0 where there is no second
};

/// Entries in letterDecompositions.
constexpr int letterDecompositionCount = 344;

/// Every letter of U+00C0..U+024F and U+1EA0..U+1EF9 (and U+1E7A, U+1E7B)
/// made of a base and combining marks, ascending by letter; generated from
/// the Unicode Character Database by tools/gen_mark_composition.py.
extern const LetterDecomposition letterDecompositions[letterDecompositionCount];

/// The letter's entry, or null when it is not a base with combining marks.
const LetterDecomposition* findDecomposition(char32_t letter);

/// The letter that `base` followed by the one mark `mark` composes to, or 0.
char32_t composeLetter(char32_t base, char32_t mark);

/// Number of marks in an entry (1 or 2).
int markCount(const LetterDecomposition& d);

} // namespace facegen
