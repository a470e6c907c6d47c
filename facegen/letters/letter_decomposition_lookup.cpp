/*
 * Reads the decomposition table in both directions: by letter with a binary search, which relies
 * on the table's ascending order, and by base and mark with a plain scan, since those columns are
 * not what it is sorted by.
 */
#include "facegen/letters/letter_decomposition.h"

namespace facegen {

const LetterDecomposition* findDecomposition(char32_t letter)
{
    int low = 0;
    int high = letterDecompositionCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const LetterDecomposition& entry = letterDecompositions[middle];
        if (entry.letter == uint32_t(letter)) return &entry;
        if (entry.letter > uint32_t(letter))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

// A few hundred entries, searched only for the letters a font lacks.
char32_t composeLetter(char32_t base, char32_t mark)
{
    for (const LetterDecomposition& entry : letterDecompositions) {
        // The second mark must be 0, or a letter carrying a further accent could be returned for
        // its first mark alone.
        if (entry.base == uint32_t(base) && entry.marks[0] == uint32_t(mark) && entry.marks[1] == 0)
            return char32_t(entry.letter);
    }
    return 0;
}

int markCount(const LetterDecomposition& d)
{
    return d.marks[1] == 0 ? 1 : 2;
}

} // namespace facegen
