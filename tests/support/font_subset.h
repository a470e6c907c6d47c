#pragma once
// Fonts that lack some characters, cut from a full font with HarfBuzz's
// subsetter: the glyphs kept are the full font's, point for point, so what
// a face builds for a missing character can be set against the full font's
// own drawing of it.

#include <vector>

namespace facegen_test {

/// The font in `bytes` with only the characters in `keep` (and the glyphs
/// they need); `keepLayout` false also drops the glyph positioning and
/// substitution tables and the old kerning table, so the font has no mark
/// anchors. Empty when the subsetter fails.
std::vector<unsigned char> subsetFont(const std::vector<unsigned char>& bytes, const std::vector<char32_t>& keep,
                                      bool keepLayout);

} // namespace facegen_test
