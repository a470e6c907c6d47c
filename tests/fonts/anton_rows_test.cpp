// Face 0 ("Anton") against the figures the catalogue prints for it.

#include <gtest/gtest.h>

#include "fonts/font_catalogue.h"

namespace {

// Scans the table from the start and returns a pointer into the face's own records, or null when
// the code point is absent; callers assert on that before reading.
const fonts::GlyphRecord* findGlyph(const fonts::FontFace& face, uint32_t cp)
{
    for (int i = 0; i < face.glyphCount; ++i)
        if (face.glyphs[i].codepoint == cp) return &face.glyphs[i];
    return nullptr;
}

// Printed to six decimals, so half a unit of the last place is allowed.
constexpr float printed = 0.5e-6f + 1e-7f;

TEST(AntonRows, Space)
{
    const fonts::GlyphRecord* g = findGlyph(fonts::defaultFontFace(), ' ');
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->advance, 0.234375f, printed);
    // A space has an advance but nothing to draw, so its atlas box is empty.
    EXPECT_EQ(g->atlasLeft, 0);
    EXPECT_EQ(g->atlasRight, 0);
    EXPECT_EQ(g->planeTop, 0.0f);
}

TEST(AntonRows, CapitalH)
{
    const fonts::GlyphRecord* g = findGlyph(fonts::defaultFontFace(), 'H');
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->advance, 0.499023f, printed);
    EXPECT_NEAR(g->planeLeft, -0.071289f, printed);
    EXPECT_NEAR(g->planeBottom, -0.109375f, printed);
    EXPECT_NEAR(g->planeRight, 0.584961f, printed);
    EXPECT_NEAR(g->planeTop, 0.96875f, printed);
    // The plane box is in ems and the atlas box in pixels, at 64 pixels per em: (0.584961 +
    // 0.071289) * 64 = 42 wide and (0.96875 + 0.109375) * 64 = 69 high.
    EXPECT_EQ(g->atlasRight - g->atlasLeft, 42);
    EXPECT_EQ(g->atlasTop - g->atlasBottom, 69);
}

TEST(AntonRows, FirstKerningPairs)
{
    const fonts::FontFace& face = fonts::defaultFontFace();
    ASSERT_GE(face.kerningCount, 4);
    struct Row { char first, second; float adjustment; };
    // The order counts too: the table must begin with these four pairs, sorted by second letter.
    const Row rows[] = {{'A', 'T', -0.012695f}, {'A', 'V', -0.021484f}, {'A', 'W', -0.013672f}, {'A', 'Y', -0.023438f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(face.kerning[i].first, rows[i].first) << "pair " << i;
        EXPECT_EQ(face.kerning[i].second, rows[i].second) << "pair " << i;
        EXPECT_NEAR(face.kerning[i].adjustment, rows[i].adjustment, printed) << "pair " << i;
    }
}

TEST(AntonRows, Metrics)
{
    const fonts::FontFace& face = fonts::defaultFontFace();
    // This figure has five decimals, not six, so its tolerance is ten times wider.
    EXPECT_NEAR(face.ascender, 1.17627f, 0.5e-5f);
    EXPECT_NEAR(face.descender, -0.329102f, printed);
    EXPECT_NEAR(face.lineHeight, 1.505371f, printed);
    EXPECT_NEAR(face.capHeight, 0.859375f, printed);
}

} // namespace
