#pragma once
// The characters every face carries, in glyph-table order: printable ASCII
// first (entries 0 to 94, so the text code finds them by index), then the
// rest ascending. A face made at run time carries the same set as the
// embedded faces, so every name the effect can show draws the same way.

#include <vector>

namespace facegen {

/// The face's code points in table order.
std::vector<char32_t> faceCharacters();

} // namespace facegen
