/*
 * Binary search over markCompositions that relies on its ascending order: base decides first, mark
 * breaks ties, and a range that runs empty means the pair has no composition.
 */
#include "text/mark_composition.h"

namespace text {

uint32_t composeMark(uint32_t base, uint32_t mark)
{
    int low = 0;
    int high = markCompositionCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const MarkComposition& entry = markCompositions[middle];
        if (entry.base == base && entry.mark == mark)
            return entry.composed;
        const bool entryGreater = entry.base > base || (entry.base == base && entry.mark > mark);
        if (entryGreater)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return 0;
}

} // namespace text
