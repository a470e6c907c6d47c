/*
 * Checks glyph lookup, kerning, layout and measuring on small hand-made tables, whose known
 * advances and adjustments let each expected position be worked out by hand. The fixture builds
 * the tables, a face over them and an atlas that adopts the face. The atlas keeps pointers into
 * the tables instead of copies, so the tables must stay alive and unmoved while it is used.
 * Lookups are tested first, then the layout that builds on them, and last the measuring that
 * reduces laid-out quads to an ink box.
 */
#include "tests/text/test_face.h"
#include "text/font_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using texttest::testAdvance;

/// A FontAtlas over the hand-made tables, with no texture (layout needs none).
class LayoutTest : public ::testing::Test {
protected:
    // The order matters: the face refers to the tables' storage and the atlas takes its pointers
    // from the face. Replacing the tables later would leave both pointing at freed memory.
    void SetUp() override
    {
        tables = texttest::makeTestTables();
        face = texttest::makeTestFace(tables);
        atlas.adoptFace(face, texttest::testAtlasWidth, texttest::testAtlasHeight);
    }

    // A plain scan, kept apart from findGlyph so that expected values do not depend on the lookup
    // under test.
    const fonts::GlyphRecord& glyphOf(uint32_t c) const
    {
        for (const fonts::GlyphRecord& g : tables.glyphs)
            if (g.codepoint == c)
                return g;
        ADD_FAILURE() << "no glyph U+" << std::hex << c;
        return tables.glyphs[0];
    }

    texttest::TestTables tables;
    fonts::FontFace face{};
    text::FontAtlas atlas;
};

TEST_F(LayoutTest, AdoptFaceTakesTablesMetricsAndQuestionMarkFallback)
{
    EXPECT_EQ(atlas.texture, 0u);
    EXPECT_EQ(atlas.glyphs, tables.glyphs.data());
    EXPECT_EQ(atlas.glyphCount, static_cast<int32_t>(tables.glyphs.size()));
    EXPECT_EQ(atlas.kerning, tables.kerning.data());
    EXPECT_EQ(atlas.kerningCount, static_cast<int32_t>(tables.kerning.size()));
    EXPECT_EQ(atlas.pxRange, 10.0f);
    EXPECT_EQ(atlas.capHeight, 0.75f);
    ASSERT_NE(atlas.fallback, nullptr);
    // The fallback is a pointer into the adopted table, at the ASCII slot of "?" (0x3F - 0x20 =
    // 31).
    EXPECT_EQ(atlas.fallback, &tables.glyphs[31]);
}

TEST_F(LayoutTest, FallbackIsFoundByScanWhenNotInItsAsciiSlot)
{
    // The entries are "A", space and "?", so slot 31 lies outside the table and only a search can
    // find "?" at entry 2.
    std::vector<fonts::GlyphRecord> shuffled = {tables.glyphs[33], tables.glyphs[0], tables.glyphs[31]};
    fonts::FontFace f = face;
    f.glyphs = shuffled.data();
    f.glyphCount = 3;
    text::FontAtlas a;
    a.adoptFace(f, 16, 16);
    EXPECT_EQ(a.fallback, &shuffled[2]);

    // Cutting the count to two hides "?". Adopting again must also clear the fallback found
    // before, or it would still point at the old entry.
    f.glyphCount = 2;
    a.adoptFace(f, 16, 16);
    EXPECT_EQ(a.fallback, nullptr);

    // A face without any glyphs is valid input and must not be read.
    f.glyphs = nullptr;
    f.glyphCount = 0;
    a.adoptFace(f, 16, 16);
    EXPECT_EQ(a.fallback, nullptr);
}

TEST_F(LayoutTest, FindGlyphUsesAsciiSlotOrScans)
{
    // Takes both ends of the ASCII run, 0x20 and 0x7E, two characters inside it, and two beyond it
    // that have no such slot.
    for (uint32_t c : {0x20u, 0x41u, 0x3Fu, 0x7Eu, 0xC9u, 0x416u}) {
        const fonts::GlyphRecord* g = atlas.findGlyph(c);
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(g->codepoint, c);
    }
    // 0x1F and 0x7F lie just outside the run, and 0 and 0xFFFFFFFF are the extremes where a
    // careless slot calculation could wrap around or run past the table.
    for (uint32_t c : {0x0u, 0x1Fu, 0x7Fu, 0xA0u, 0x4E00u, 0xFFFFFFFFu})
        EXPECT_EQ(atlas.findGlyph(c), nullptr) << c;

    // A table whose ASCII run does not start at entry 0 is still searched.
    std::vector<fonts::GlyphRecord> partial = {tables.glyphs[33], tables.glyphs[52]};
    text::FontAtlas a;
    a.glyphs = partial.data();
    a.glyphCount = 2;
    ASSERT_NE(a.findGlyph('T'), nullptr);
    // T's usual slot is 0x54 - 0x20 = 52, far past this table of two, so the search has to return
    // entry 1.
    EXPECT_EQ(a.findGlyph('T'), &partial[1]);
    // An atlas that never adopted a face answers with null.
    EXPECT_EQ(text::FontAtlas().findGlyph('A'), nullptr);
}

TEST_F(LayoutTest, KerningFindsEveryPairAndNothingElse)
{
    for (const fonts::KerningPair& p : tables.kerning)
        EXPECT_EQ(atlas.kerningAdjustment(static_cast<uint32_t>(p.first), static_cast<uint32_t>(p.second)),
                  p.adjustment);
    EXPECT_EQ(atlas.kerningAdjustment('T', 'T'), 0.0f);
    // A-V is in the table but V-A is not: the order within a pair matters.
    EXPECT_EQ(atlas.kerningAdjustment('V', 'A'), 0.0f);
    EXPECT_EQ(atlas.kerningAdjustment(0, 'A'), 0.0f);
    EXPECT_EQ(atlas.kerningAdjustment('Z', 'Z'), 0.0f);

    // The copy still holds the kerning pointer, so the zero count alone must stop the lookup.
    text::FontAtlas empty = atlas;
    empty.kerningCount = 0;
    EXPECT_EQ(empty.kerningAdjustment('A', 'T'), 0.0f);
}

TEST_F(LayoutTest, KerningComparesCodepointsAsSignedIntegers)
{
    // Ordered as signed integers, a code point above 0x7FFFFFFF sorts first.
    const fonts::KerningPair pairs[] = {{-1, 'A', 0.5f}, {'A', 'T', -0.25f}};
    text::FontAtlas a;
    a.kerning = pairs;
    a.kerningCount = 2;
    EXPECT_EQ(a.kerningAdjustment('A', 'T'), -0.25f);
    // 0xFFFFFFFF becomes -1 as a signed integer and matches the first pair. Compared as unsigned
    // it would sort last, and a search that relies on the order could miss it.
    EXPECT_EQ(a.kerningAdjustment(0xFFFFFFFFu, 'A'), 0.5f);
}

TEST_F(LayoutTest, EmptyTextAppendsNothing)
{
    std::vector<text::GlyphQuad> quads;
    // The return value is the distance covered, not the final pen position, so a start at 3.0
    // still gives 0.
    EXPECT_EQ(atlas.layout(U"", quads, 0.1f, 3.0f, 4.0f, 7), 0.0f);
    EXPECT_TRUE(quads.empty());
}

TEST_F(LayoutTest, PlacesGlyphBoxesWithKerningAndAtlasRectangles)
{
    std::vector<text::GlyphQuad> quads;
    const float width = atlas.layout(U"AT", quads, 0.0f, 0.0f, 0.0f, 0);
    ASSERT_EQ(quads.size(), 2u);
    // The hand-made A-T pair is -0.125 em and pulls in the second glyph before it is placed.
    const float penT = testAdvance('A') + -0.125f;
    EXPECT_FLOAT_EQ(width, penT + testAdvance('T'));

    const fonts::GlyphRecord& t = glyphOf('T');
    const text::GlyphQuad& q = quads[1];
    EXPECT_FLOAT_EQ(q.x0, penT + t.planeLeft);
    EXPECT_FLOAT_EQ(q.x1, penT + t.planeRight);
    EXPECT_FLOAT_EQ(q.y0, t.planeBottom);
    EXPECT_FLOAT_EQ(q.y1, t.planeTop);
    EXPECT_FLOAT_EQ(q.s0, t.atlasLeft / 1024.0f);
    // The bottom edge goes with t0 and y0, the top edge with t1 and y1. Mixing them up would draw
    // glyphs upside down.
    EXPECT_FLOAT_EQ(q.t0, t.atlasBottom / 512.0f);
    EXPECT_FLOAT_EQ(q.s1, t.atlasRight / 1024.0f);
    EXPECT_FLOAT_EQ(q.t1, t.atlasTop / 512.0f);
    EXPECT_EQ(q.charIndex, 1);
    EXPECT_EQ(q.codepoint, static_cast<uint32_t>('T'));
    EXPECT_FLOAT_EQ(quads[0].x0, glyphOf('A').planeLeft);
}

TEST_F(LayoutTest, StartPenAndIndexBaseShiftEverythingAndAppendToTheList)
{
    // The one quad already in the list must survive, so the new ones start at entry 1.
    std::vector<text::GlyphQuad> quads(1);
    const float width = atlas.layout(U"AV", quads, 0.0f, 2.0f, -1.5f, 10);
    ASSERT_EQ(quads.size(), 3u);
    // The width leaves out the starting pen of 2.0, while the quad positions below include it.
    EXPECT_FLOAT_EQ(width, testAdvance('A') - 0.0625f + testAdvance('V'));
    EXPECT_FLOAT_EQ(quads[1].x0, 2.0f + glyphOf('A').planeLeft);
    EXPECT_FLOAT_EQ(quads[1].y0, -1.5f + glyphOf('A').planeBottom);
    EXPECT_FLOAT_EQ(quads[2].x0, 2.0f + testAdvance('A') - 0.0625f + glyphOf('V').planeLeft);
    EXPECT_FLOAT_EQ(quads[2].y1, -1.5f + glyphOf('V').planeTop);
    EXPECT_EQ(quads[1].charIndex, 10);
    EXPECT_EQ(quads[2].charIndex, 11);
}

TEST_F(LayoutTest, SpacingFollowsEveryGlyphButTheLast)
{
    const std::u32string name = U"HELLO";
    std::vector<text::GlyphQuad> plain;
    std::vector<text::GlyphQuad> tight;
    std::vector<text::GlyphQuad> loose;
    const float w0 = atlas.layout(name, plain, 0.0f, 0.0f, 0.0f, 0);
    const float wTight = atlas.layout(name, tight, -0.05f, 0.0f, 0.0f, 0);
    const float wLoose = atlas.layout(name, loose, 0.2f, 0.0f, 0.0f, 0);
    // Five letters have four gaps, so -0.05 narrows the text by 0.2 em and 0.2 widens it by 0.8
    // em.
    EXPECT_NEAR(wTight, w0 - 4 * 0.05f, 1e-5f);
    EXPECT_NEAR(wLoose, w0 + 4 * 0.2f, 1e-5f);
    ASSERT_EQ(tight.size(), 5u);
    for (std::size_t i = 0; i < tight.size(); ++i) {
        // Without blanks, quad i comes after exactly i gaps, so the shift grows evenly from zero.
        EXPECT_NEAR(tight[i].x0, plain[i].x0 - 0.05f * i, 1e-5f) << i;
        EXPECT_NEAR(loose[i].x0, plain[i].x0 + 0.2f * i, 1e-5f) << i;
    }
}

TEST_F(LayoutTest, SpacesAdvanceWithoutQuadsAndLeaveIndexGaps)
{
    std::vector<text::GlyphQuad> quads;
    const float width = atlas.layout(U"A B\u00A0C", quads, 0.125f, 0.0f, 0.0f, 0);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].charIndex, 0);
    EXPECT_EQ(quads[1].charIndex, 2);
    EXPECT_EQ(quads[2].charIndex, 4);
    // From B to C the pen passes B and the no-break space, and the spacing is added after each of
    // them.
    EXPECT_FLOAT_EQ(quads[2].x0 - quads[1].x0, testAdvance('B') + testAdvance(' ') + 2 * 0.125f);
    EXPECT_FLOAT_EQ(width, testAdvance('A') + testAdvance('B') + testAdvance('C') + 2 * testAdvance(' ') +
                               4 * 0.125f);

    quads.clear();
    // Three blanks have only two gaps, since blanks follow the same rule for the last character as
    // drawn glyphs do.
    EXPECT_FLOAT_EQ(atlas.layout(U"   ", quads, 0.1f, 0.0f, 0.0f, 0), 3 * testAdvance(' ') + 2 * 0.1f);
    EXPECT_FLOAT_EQ(atlas.layout(U"\u00A0\u00A0", quads, -0.1f, 0.0f, 0.0f, 0), 2 * testAdvance(' ') - 0.1f);
    EXPECT_TRUE(quads.empty());
}

TEST_F(LayoutTest, MissingCharacterDrawsFallbackWithItsOwnCodepointAndKerning)
{
    std::vector<text::GlyphQuad> quads;
    const float width = atlas.layout(U"A\u4E00\nT", quads, 0.0f, 0.0f, 0.0f, 0);
    ASSERT_EQ(quads.size(), 4u);
    const fonts::GlyphRecord& question = glyphOf('?');
    // The pair A-U+4E00 applies (the string's characters kern, not the
    // substitute), the pair A-"?" does not.
    const float penCjk = testAdvance('A') - 0.2f;
    EXPECT_FLOAT_EQ(quads[1].x0, penCjk + question.planeLeft);
    EXPECT_FLOAT_EQ(quads[1].s0, question.atlasLeft / 1024.0f);
    EXPECT_EQ(quads[1].codepoint, 0x4E00u);
    // A line feed has no glyph and gets no special treatment: it draws the fallback on the same
    // line and keeps its own code point.
    EXPECT_EQ(quads[2].codepoint, static_cast<uint32_t>('\n'));
    EXPECT_EQ(quads[2].charIndex, 2);
    // Both missing characters advance by the width of "?", and T follows without any adjustment.
    EXPECT_FLOAT_EQ(width, penCjk + 2 * testAdvance('?') + testAdvance('T'));
}

TEST_F(LayoutTest, WithoutFallbackOrSpaceGlyphCharactersAreSkipped)
{
    std::vector<fonts::GlyphRecord> noQuestion(tables.glyphs.begin(), tables.glyphs.end());
    // Only the code points change and the entries stay in place, so a lookup that trusted the slot
    // without comparing its code point would still return these two.
    noQuestion[31].codepoint = 0xE000;   // no "?" left
    noQuestion[0].codepoint = 0xE001;    // no space left
    fonts::FontFace f = face;
    f.glyphs = noQuestion.data();
    text::FontAtlas a;
    a.adoptFace(f, texttest::testAtlasWidth, texttest::testAtlasHeight);
    ASSERT_EQ(a.fallback, nullptr);

    std::vector<text::GlyphQuad> quads;
    // The skipped characters neither move the pen nor break the A-T pair,
    // but they still count in the index.
    const float width = a.layout(U"A\u4E00 \u00A0T", quads, 0.5f, 0.0f, 0.0f, 0);
    ASSERT_EQ(quads.size(), 2u);
    // The three skipped characters use up indices 1 to 3.
    EXPECT_EQ(quads[1].charIndex, 4);
    // The spacing counts once, for A alone. T then kerns against A, the last character actually
    // laid out, which gives the advance of A + 0.5 - 0.125.
    EXPECT_FLOAT_EQ(quads[1].x0, testAdvance('A') + 0.5f - 0.125f + glyphOf('T').planeLeft);
    EXPECT_FLOAT_EQ(width, testAdvance('A') + 0.5f - 0.125f + testAdvance('T'));

    quads.clear();
    // No glyph added any spacing, yet the one for the last character is still taken off: 0 - 0.5.
    // A caller therefore cannot assume that the width is never negative.
    EXPECT_FLOAT_EQ(a.layout(U"\u4E00", quads, 0.5f, 0.0f, 0.0f, 0), -0.5f);
    EXPECT_TRUE(quads.empty());
}

TEST_F(LayoutTest, MeasureGivesInkBoxInsideTheGlyphBoxes)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    ASSERT_TRUE(atlas.measure(U"AT", 0.0f, minX, minY, maxX, maxY));
    // Boxes are 1 em = 64 atlas pixels tall with a 7-pixel margin.
    const float margin = 7.0f / 64.0f;
    const float penT = testAdvance('A') - 0.125f;
    // The left edge comes from the first glyph and the right edge from the last, each moved
    // inwards by the margin.
    EXPECT_FLOAT_EQ(minX, glyphOf('A').planeLeft + margin);
    EXPECT_FLOAT_EQ(maxX, penT + glyphOf('T').planeRight - margin);
    // Vertically the ink box runs from -0.125 + 0.109375 = -0.015625 to 0.875 - 0.109375 =
    // 0.765625.
    EXPECT_FLOAT_EQ(minY, -0.125f + margin);
    EXPECT_FLOAT_EQ(maxY, 0.875f - margin);

    text::FontAtlas noHeight = atlas;
    // With an atlas height of 0 no em size of the margin can be worked out, so measuring still
    // succeeds but gives the full glyph boxes.
    noHeight.height = 0;
    ASSERT_TRUE(noHeight.measure(U"AT", 0.0f, minX, minY, maxX, maxY));
    EXPECT_FLOAT_EQ(minY, -0.125f);
    EXPECT_FLOAT_EQ(maxX, penT + glyphOf('T').planeRight);
}

TEST_F(LayoutTest, MeasureWithoutInkLeavesOutputsUntouched)
{
    for (const std::u32string& s : {std::u32string(), std::u32string(U"   "), std::u32string(U"\u00A0 ")}) {
        // Different starting values show whether any output was written when there is no ink to
        // measure.
        float minX = 11, minY = 12, maxX = 13, maxY = 14;
        EXPECT_FALSE(atlas.measure(s, 0.1f, minX, minY, maxX, maxY));
        EXPECT_EQ(minX, 11);
        EXPECT_EQ(minY, 12);
        EXPECT_EQ(maxX, 13);
        EXPECT_EQ(maxY, 14);
    }
}

TEST_F(LayoutTest, MeasureIntoScratchMatchesAndReusesItsStorage)
{
    float a[4] = {};
    float b[4] = {};
    std::vector<text::GlyphQuad> scratch(3);   // stale contents are discarded
    ASSERT_TRUE(atlas.measure(U"WAVE TO", -0.02f, a[0], a[1], a[2], a[3]));
    ASSERT_TRUE(atlas.measure(U"WAVE TO", -0.02f, scratch, b[0], b[1], b[2], b[3]));
    // Both overloads should do the same arithmetic, so the results are compared exactly.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
    // Seven characters with one space give six quads. Keeping the three stale ones would make
    // nine.
    EXPECT_EQ(scratch.size(), 6u);

    const text::GlyphQuad* storage = scratch.data();
    ASSERT_TRUE(atlas.measure(U"AV", 0.0f, scratch, b[0], b[1], b[2], b[3]));
    // Two quads fit in the storage that held six, so a caller measuring many names with one
    // scratch list avoids new allocations.
    EXPECT_EQ(scratch.data(), storage);
}

} // namespace
