#pragma once
// The embedded font records: one constant FontFace per font, with its atlas
// PNG, glyph table, kerning table and vertical metrics.

#include <cstdint>

namespace fonts {

/// One glyph of a face's table (40 bytes, little-endian, as stored in the module).
struct GlyphRecord {
    uint32_t codepoint;    ///< Unicode code point
    float advance;         ///< pen advance, em
    float planeLeft;       ///< left edge of the glyph box, em, from the pen position
    float planeBottom;     ///< bottom edge, em, y up
    float planeRight;      ///< right edge, em
    float planeTop;        ///< top edge, em
    int32_t atlasLeft;     ///< left edge of the box in atlas pixels
    int32_t atlasBottom;   ///< bottom edge in atlas pixels, counted from the bottom row
    int32_t atlasRight;    ///< right edge in atlas pixels
    int32_t atlasTop;      ///< top edge in atlas pixels, counted from the bottom row
};
static_assert(sizeof(GlyphRecord) == 40, "GlyphRecord is stored as 40 bytes");

/// One kerning pair (12 bytes, little-endian).
struct KerningPair {
    int32_t first;       ///< code point of the left character
    int32_t second;      ///< code point of the right character
    float adjustment;    ///< em added to the pen between the two; negative pulls together
};
static_assert(sizeof(KerningPair) == 12, "KerningPair is stored as 12 bytes");

/// One embedded font: atlas image, tables and metrics.
struct FontFace {
    const char* name;              ///< the face's own name, for identification only
    const char* displayName;       ///< the name the "Font" option shows for it
    const unsigned char* png;      ///< the atlas as a complete PNG file
    uint64_t pngSize;              ///< bytes in png
    int32_t atlasWidth;            ///< atlas width in pixels
    int32_t atlasHeight;           ///< atlas height in pixels
    float distanceRange;           ///< signed-distance span of the 0..1 channel values, atlas pixels
    const GlyphRecord* glyphs;     ///< glyph table
    int32_t glyphCount;            ///< entries in glyphs
    const KerningPair* kerning;    ///< kerning table, ascending by (first, second)
    int32_t kerningCount;          ///< entries in kerning; may be 0
    float ascender;                ///< em above the baseline
    float descender;               ///< em, negative
    float lineHeight;              ///< em
    float capHeight;               ///< em, height of flat capitals
};

} // namespace fonts
