#pragma once
// Finding a code point in a generated table of ranges (the shaping need and
// the joining types): ascending, disjoint, each range inclusive at both ends.

#include <algorithm>

namespace facegen {

/// The range of `ranges` (ascending, disjoint; members `first` and `last`)
/// that holds `c`, or null.
template <typename Range>
const Range* findCodePointRange(const Range* ranges, int count, char32_t c)
{
    const Range* end = ranges + count;
    const Range* after = std::upper_bound(ranges, end, c, [](char32_t v, const Range& r) { return v < r.first; });
    if (after == ranges) return nullptr;
    const Range* found = after - 1;
    return c <= found->last ? found : nullptr;
}

} // namespace facegen
