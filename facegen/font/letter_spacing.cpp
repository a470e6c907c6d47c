#include "facegen/font/letter_spacing.h"

#include "facegen/font/joining_types.h"

#include <algorithm>

namespace facegen {

bool letterSpacingAllowed(const std::u32string& name, const NameGlyph& left, const NameGlyph& right)
{
    if (left.cluster == right.cluster) return false;
    // In logical order the later cluster starts where the earlier one ends,
    // whichever of the two is drawn first.
    return !joinsAcross(name, std::max(left.cluster, right.cluster));
}

} // namespace facegen
