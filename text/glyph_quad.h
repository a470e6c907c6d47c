#pragma once
// One laid-out glyph: its box in em, its rectangle in the atlas and which
// glyph of which face it shows, so that later stages need not guess it back.

#include <cstdint>

namespace fonts {
struct GlyphRecord;
}

namespace text {

/// A visible glyph placed by layout, in em units with y up.
struct GlyphQuad {
    float x0;            ///< left edge, em: pen x + planeLeft
    float y0;            ///< bottom edge, em: pen y + planeBottom
    float x1;            ///< right edge, em: pen x + planeRight
    float y1;            ///< top edge, em: pen y + planeTop
    float s0;            ///< atlasLeft / atlas width
    float t0;            ///< atlasBottom / atlas height
    float s1;            ///< atlasRight / atlas width
    float t1;            ///< atlasTop / atlas height
    int32_t charIndex;   ///< index base + position of the character in the string
    uint32_t codepoint;  ///< the character of the string (not that of a substitute glyph)
    int32_t glyphIndex;  ///< entry of the glyph drawn in its face's table (a substitute's for a missing character)
    const fonts::GlyphRecord* faceGlyphs;   ///< that face's glyph table, which glyphIndex indexes
};

} // namespace text
