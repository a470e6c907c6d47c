/*
 * Looks characters up in the table of ranges that need shaping; a name stops at its first match,
 * and an empty one needs none.
 */
#include "facegen/font/shaping_need.h"

#include "facegen/font/code_point_ranges.h"

namespace facegen {

bool needsShaping(char32_t codepoint)
{
    return findCodePointRange(shapingNeedRanges, shapingNeedRangeCount, codepoint) != nullptr;
}

bool needsShaping(const std::u32string& name)
{
    for (char32_t c : name)
        if (needsShaping(c)) return true;
    return false;
}

} // namespace facegen
