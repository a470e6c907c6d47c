// Layout and measuring on the embedded faces, chiefly face 0 ("Anton"),
// whose telling values are known: "A" advances 0.485352 em, the pair A-T
// pulls in by 0.012695 em, glyph boxes carry a 7-pixel margin at 64 px/em.
#include "fonts/font_catalogue.h"
#include "text/font_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds without font data give an empty glyph table, so callers skip their checks instead of
// failing them.
bool faceEmbedded(int index)
{
    return fonts::fontFace(index).glyphCount > 0;
}

class AntonLayout : public ::testing::Test {
protected:
    // A skip raised here also keeps the test body from running, so no test reads an atlas that
    // never got its tables.
    void SetUp() override
    {
        if (!faceEmbedded(0))
            GTEST_SKIP() << "font data not built in";
        const fonts::FontFace& face = fonts::fontFace(0);
        atlas.adoptFace(face, face.atlasWidth, face.atlasHeight);
    }

    // The pen starts at (0, 0) and the index base is 0, so a quad's x0 is its pen plus planeLeft
    // and its charIndex is the plain position in the string.
    std::vector<text::GlyphQuad> layout(const std::u32string& s, float spacing = 0.0f, float* width = nullptr)
    {
        std::vector<text::GlyphQuad> quads;
        const float w = atlas.layout(s, quads, spacing, 0.0f, 0.0f, 0);
        if (width != nullptr)
            *width = w;
        return quads;
    }

    // ASSERT macros need a void function, so a missing glyph is recorded as a non-fatal failure
    // and glyph 0 stands in. The test then runs on without following a null pointer.
    const fonts::GlyphRecord& glyph(uint32_t c)
    {
        const fonts::GlyphRecord* g = atlas.findGlyph(c);
        EXPECT_NE(g, nullptr) << "U+" << std::hex << c;
        return g != nullptr ? *g : atlas.glyphs[0];
    }

    text::FontAtlas atlas;
};

TEST_F(AntonLayout, KernedPairPlacesSecondGlyph)
{
    float width = 0;
    const std::vector<text::GlyphQuad> quads = layout(U"AT", 0.0f, &width);
    ASSERT_EQ(quads.size(), 2u);
    // Taking T's left bearing off its quad recovers the pen: 0.485352 - 0.012695 = 0.472657. The
    // tolerance covers the two constants being rounded to six decimals.
    const float penT = quads[1].x0 - glyph('T').planeLeft;
    EXPECT_NEAR(penT, 0.485352f - 0.012695f, 2e-6f);
    EXPECT_NEAR(width, 0.485352f - 0.012695f + glyph('T').advance, 2e-6f);
    // Exact comparison holds here because the first pen is 0 and adds no rounding.
    EXPECT_EQ(quads[0].x0, glyph('A').planeLeft);
}

TEST_F(AntonLayout, NoBreakSpaceLaysOutAsSpace)
{
    float withSpace = 0;
    float withNoBreak = 0;
    const std::vector<text::GlyphQuad> a = layout(U"A T", 0.0f, &withSpace);
    const std::vector<text::GlyphQuad> b = layout(U"A\u00A0T", 0.0f, &withNoBreak);
    // Exact equality needs both strings to go through the same additions, so U+00A0 must take the
    // space's advance and not that of the "?" fallback.
    EXPECT_EQ(withNoBreak, withSpace);
    ASSERT_EQ(b.size(), 2u);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(b[1].x0, a[1].x0);
    // The blank produces no quad but still uses index 1, which leaves T at 2.
    EXPECT_EQ(b[1].charIndex, 2);
    EXPECT_FLOAT_EQ(glyph(' ').advance, 0.234375f);
}

TEST_F(AntonLayout, MissingCharacterDrawsQuestionMarkWithoutKerning)
{
    float width = 0;
    const std::vector<text::GlyphQuad> quads = layout(U"A\u4E00T", 0.0f, &width);
    ASSERT_EQ(quads.size(), 3u);
    const fonts::GlyphRecord& question = glyph('?');
    const float penCjk = glyph('A').advance;   // no A-U+4E00 pair
    // The quad keeps the string's own code point even though its box and texture come from "?".
    EXPECT_EQ(quads[1].codepoint, 0x4E00u);
    EXPECT_EQ(quads[1].charIndex, 1);
    EXPECT_FLOAT_EQ(quads[1].x0, penCjk + question.planeLeft);
    EXPECT_FLOAT_EQ(quads[1].y1, question.planeTop);
    // Atlas pixels become texture coordinates by dividing s by the width and t by the height.
    // Matching the left and top edges shows that the "?" image is the one sampled.
    EXPECT_FLOAT_EQ(quads[1].s0, static_cast<float>(question.atlasLeft) / atlas.width);
    EXPECT_FLOAT_EQ(quads[1].t1, static_cast<float>(question.atlasTop) / atlas.height);
    // T follows the advance of "?" directly, with no adjustment on either side of the substitute.
    EXPECT_FLOAT_EQ(quads[2].x0, penCjk + question.advance + glyph('T').planeLeft);
    EXPECT_FLOAT_EQ(width, penCjk + question.advance + glyph('T').advance);
}

TEST_F(AntonLayout, EveryQuadNamesTheGlyphItDraws)
{
    // The drawn character differs from the string's one where the face lacks it.
    const struct {
        std::u32string text;              ///< laid out
        std::u32string drawn;             ///< the character each quad shows
    } cases[] = {
        {U"AT", U"AT"},
        {U"A\u4E00T", U"A?T"},
        {U"Z A\u00A0V", U"ZAV"},
        {U"\u00C9", U"\u00C9"},
    };
    for (const auto& c : cases) {
        const std::vector<text::GlyphQuad> quads = layout(c.text);
        // Blanks have no entry in the drawn string: "Z A", U+00A0, "V" is five characters but
        // three quads. This check also keeps the index into c.drawn in range.
        ASSERT_EQ(quads.size(), c.drawn.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            const fonts::GlyphRecord& expected = glyph(static_cast<uint32_t>(c.drawn[i]));
            EXPECT_EQ(quads[i].faceGlyphs, atlas.glyphs);
            // Both bounds must hold before the index is used on the glyph table below.
            ASSERT_GE(quads[i].glyphIndex, 0);
            ASSERT_LT(quads[i].glyphIndex, atlas.glyphCount);
            // Addresses are compared, not contents, so two glyphs with equal metrics cannot pass
            // for each other.
            EXPECT_EQ(&atlas.glyphs[quads[i].glyphIndex], &expected) << "quad " << i;
        }
    }
}

TEST_F(AntonLayout, SpacesLeaveGapsInCharIndex)
{
    const std::vector<text::GlyphQuad> quads = layout(U"A B  C\u00A0D");
    ASSERT_EQ(quads.size(), 4u);
    // The blanks sit at 1, 3, 4 and 6. Two spaces in a row each take an index, which moves C from
    // 4 to 5.
    const int32_t expected[4] = {0, 2, 5, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[i].charIndex, expected[i]) << i;
}

TEST_F(AntonLayout, NegativeSpacingPullsGlyphsTogether)
{
    const std::u32string name = U"AVATAR WAY";
    float plainWidth = 0;
    float tightWidth = 0;
    const std::vector<text::GlyphQuad> plain = layout(name, 0.0f, &plainWidth);
    const std::vector<text::GlyphQuad> tight = layout(name, -0.05f, &tightWidth);
    // Ten characters have nine gaps, the space included, so the width shrinks by 9 * 0.05 = 0.45
    // em.
    EXPECT_NEAR(tightWidth, plainWidth - 9 * 0.05f, 1e-5f);
    ASSERT_EQ(tight.size(), plain.size());
    // The shift goes by charIndex and not by i, because the gap after the space counts too. W is
    // quad 6 but character 7, so it moves left by 0.35 em.
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(tight[i].x0, plain[i].x0 - 0.05f * tight[i].charIndex, 1e-5f) << i;
}

TEST_F(AntonLayout, MeasureTakesTheMarginOffTheGlyphBoxes)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    ASSERT_TRUE(atlas.measure(U"H", 0.0f, minX, minY, maxX, maxY));
    const float margin = 7.0f / 64.0f;
    // The margin is 7 / 64 = 0.109375 em, so the ink box runs from about 0.038 to 0.476 across and
    // from 0 to 0.859 up.
    EXPECT_NEAR(minX, -0.071289f + margin, 2e-5f);
    EXPECT_NEAR(minY, -0.109375f + margin, 2e-5f);
    EXPECT_NEAR(maxX, 0.584961f - margin, 2e-5f);
    EXPECT_NEAR(maxY, 0.96875f - margin, 2e-5f);

    // Capitals span the baseline to the cap height.
    ASSERT_TRUE(atlas.measure(U"HELLO WORLD", 0.1f, minX, minY, maxX, maxY));
    // The wider tolerance leaves room for round letters such as O, whose curves may pass slightly
    // beyond the baseline and the cap height.
    EXPECT_NEAR(minY, 0.0f, 0.02f);
    EXPECT_NEAR(maxY, atlas.capHeight, 0.02f);
}

TEST_F(AntonLayout, MeasureOfEmptyOrBlankNamesFails)
{
    for (const std::u32string& s : {std::u32string(), std::u32string(U" "), std::u32string(U"    "),
                                    std::u32string(U"\u00A0 \u00A0")}) {
        // Four different starting values reveal an output that was written or swapped, so a caller
        // can rely on its old box after a failure.
        float minX = 1, minY = 2, maxX = 3, maxY = 4;
        EXPECT_FALSE(atlas.measure(s, 0.0f, minX, minY, maxX, maxY)) << s.size();
        EXPECT_EQ(minX, 1);
        EXPECT_EQ(minY, 2);
        EXPECT_EQ(maxX, 3);
        EXPECT_EQ(maxY, 4);
    }
    std::vector<text::GlyphQuad> quads;
    // Blank text has no ink but still has a width: four advances and three gaps, 0.9375 + 0.3 =
    // 1.2375 em.
    EXPECT_FLOAT_EQ(atlas.layout(U"    ", quads, 0.1f, 0.0f, 0.0f, 0), 4 * 0.234375f + 3 * 0.1f);
    EXPECT_TRUE(quads.empty());
}

TEST(EmbeddedFaceLookups, FallbackSpaceAndKerningHoldInEveryFace)
{
    for (int index = 0; index < fonts::fontCount(); ++index) {
        if (!faceEmbedded(index))
            GTEST_SKIP() << "font data not built in";
        const fonts::FontFace& face = fonts::fontFace(index);
        text::FontAtlas atlas;
        atlas.adoptFace(face, face.atlasWidth, face.atlasHeight);
        // "?" is 0x3F and the ASCII run starts at 0x20, so its slot is 0x3F - 0x20 = 31.
        EXPECT_EQ(atlas.fallback, &face.glyphs[31]) << face.name;
        // No face has a record for U+00A0, so layout has to turn it into a space itself.
        EXPECT_EQ(atlas.findGlyph(0xA0), nullptr) << face.name;
        ASSERT_NE(atlas.findGlyph(0x20), nullptr) << face.name;
        for (int k = 0; k < face.kerningCount; ++k) {
            const fonts::KerningPair& p = face.kerning[k];
            // Each pair in the table must be found with its own adjustment. A duplicate pair with
            // a different value would fail here, and the assertion stops at the first bad pair to
            // keep the output short.
            ASSERT_EQ(atlas.kerningAdjustment(static_cast<uint32_t>(p.first), static_cast<uint32_t>(p.second)),
                      p.adjustment)
                << face.name << " pair " << k;
        }
    }
}

TEST(EmbeddedFaceLookups, FaceWithoutKerningYieldsZero)
{
    if (!faceEmbedded(10))
        GTEST_SKIP() << "font data not built in";
    const fonts::FontFace& face = fonts::fontFace(10);
    text::FontAtlas atlas;
    atlas.adoptFace(face, face.atlasWidth, face.atlasHeight);
    // The loop below proves something only while this face really has no pairs, so that is
    // asserted first.
    ASSERT_EQ(atlas.kerningCount, 0);
    // Covers the printable ASCII characters in both positions, 95 * 95 = 9025 lookups.
    for (uint32_t a = 0x20; a <= 0x7E; ++a)
        for (uint32_t b = 0x20; b <= 0x7E; ++b)
            ASSERT_EQ(atlas.kerningAdjustment(a, b), 0.0f);
}

} // namespace
