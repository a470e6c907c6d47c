#pragma once
// A small hand-made face for layout tests: the full ASCII run (so the direct
// lookup applies), a few extra letters and a handful of kerning pairs.

#include "fonts/font_face.h"

#include <cstdint>
#include <vector>

namespace texttest {

/// Em size of the hand-made atlas, in atlas pixels.
constexpr float testEmPixels = 64.0f;
/// Atlas size the test glyph boxes are placed in.
constexpr int32_t testAtlasWidth = 1024;
constexpr int32_t testAtlasHeight = 512;

/// Advance of a code point in the test face; distinct per glyph so sums identify glyphs.
inline float testAdvance(uint32_t c)
{
    return c == 0x20 ? 0.25f : 0.5f + static_cast<float>(c % 16) / 64.0f;
}

/// Glyph and kerning tables that a FontFace can point into.
struct TestTables {
    std::vector<fonts::GlyphRecord> glyphs;
    std::vector<fonts::KerningPair> kerning;

    /// Appends a glyph whose plane box is (-0.0625, -0.125)..(advance, 0.875)
    /// em, placed in the atlas in a row of 64-pixel-wide cells.
    void addGlyph(uint32_t c)
    {
        fonts::GlyphRecord g{};
        g.codepoint = c;
        g.advance = testAdvance(c);
        if (c != 0x20) {
            g.planeLeft = -0.0625f;
            g.planeBottom = -0.125f;
            g.planeRight = g.advance;
            g.planeTop = 0.875f;
            const int32_t cell = static_cast<int32_t>(glyphs.size());
            g.atlasLeft = (cell % 15) * 68;
            g.atlasBottom = (cell / 15) * 68;
            g.atlasRight = g.atlasLeft + static_cast<int32_t>((g.planeRight - g.planeLeft) * testEmPixels);
            g.atlasTop = g.atlasBottom + static_cast<int32_t>((g.planeTop - g.planeBottom) * testEmPixels);
        }
        glyphs.push_back(g);
    }
};

/// ASCII U+0020..U+007E in order, then U+00C9 and U+0416; pairs A-T, A-V,
/// A-U+4E00 (a character the face lacks), A-"?", T-A and V-U+00C9.
inline TestTables makeTestTables()
{
    TestTables t;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        t.addGlyph(c);
    t.addGlyph(0xC9);
    t.addGlyph(0x416);
    t.kerning = {
        {'A', '?', -0.3f},
        {'A', 'T', -0.125f},
        {'A', 'V', -0.0625f},
        {'A', 0x4E00, -0.2f},
        {'T', 'A', -0.09375f},
        {'V', 0xC9, -0.03125f},
    };
    return t;
}

/// A face over the tables, with no atlas image.
inline fonts::FontFace makeTestFace(const TestTables& t)
{
    fonts::FontFace face{};
    face.name = "Test";
    face.atlasWidth = testAtlasWidth;
    face.atlasHeight = testAtlasHeight;
    face.distanceRange = 10.0f;
    face.glyphs = t.glyphs.data();
    face.glyphCount = static_cast<int32_t>(t.glyphs.size());
    face.kerning = t.kerning.data();
    face.kerningCount = static_cast<int32_t>(t.kerning.size());
    face.ascender = 1.0f;
    face.descender = -0.25f;
    face.lineHeight = 1.25f;
    face.capHeight = 0.75f;
    return face;
}

} // namespace texttest
