// Whole names shaped as HarfBuzz's own hb-shape shapes them, glyph for glyph
// (glyph, cluster, advance, offsets), with Debian's fonts for each script
// family; names that mix directions come in runs ordered by Unicode's
// bidirectional algorithm, each run shaped as hb-shape shapes its text.

#include "facegen/font/name_shaping.h"
#include "tests/shaping/script_names.h"
#include "tests/shaping/shaping_fixture.h"
#include "tests/support/harfbuzz_tools.h"

#include <gtest/gtest.h>

namespace {

using facegen::NameGlyph;
using hbtools::ReferenceGlyph;

/// Compares `count` glyphs of ours from `first` with hb-shape's glyphs of a
/// text that starts at character `firstCharacter` of our name.
void expectSameGlyphs(const std::vector<NameGlyph>& ours, std::size_t first, std::size_t count,
                      const std::vector<ReferenceGlyph>& reference, uint32_t firstCharacter)
{
    ASSERT_EQ(count, reference.size());
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const NameGlyph& g = ours[first + i];
        const ReferenceGlyph& r = reference[i];
        EXPECT_EQ(g.glyph, r.glyph);
        EXPECT_EQ(g.cluster, r.cluster + firstCharacter);
        EXPECT_EQ(g.xAdvance, r.xAdvance);
        EXPECT_EQ(r.yAdvance, 0);
        EXPECT_EQ(g.xOffset, r.xOffset);
        EXPECT_EQ(g.yOffset, r.yOffset);
        EXPECT_NE(g.glyph, 0u) << "the font lacks a glyph: the case's font does not draw its name";
        EXPECT_EQ(g.startsCluster, i == 0 || r.cluster != reference[i - 1].cluster);
    }
}

class ScriptNameShaping : public ::testing::TestWithParam<shapingtest::ScriptName> {};

TEST_P(ScriptNameShaping, MatchesHbShapeGlyphForGlyph)
{
    const shapingtest::ScriptName& c = GetParam();
    SCOPED_TRACE(c.script);
    const facegen::ShapedName shaped = shapingtest::shapeWithFontFile(c.font, c.name);
    ASSERT_FALSE(shaped.glyphs.empty());

    std::vector<ReferenceGlyph> reference;
    std::string error;
    ASSERT_TRUE(hbtools::shapeWithHbShape(c.font, hbtools::utf8Of(c.name), reference, error)) << error;
    EXPECT_EQ(shaped.rightToLeft, c.rightToLeft);
    ASSERT_EQ(shaped.runs.size(), 1u);
    EXPECT_EQ(shaped.runs[0].rightToLeft, c.rightToLeft);
    EXPECT_EQ(shaped.runs[0].characterCount, c.name.size());
    EXPECT_EQ(shaped.runs[0].glyphCount, shaped.glyphs.size());
    expectSameGlyphs(shaped.glyphs, 0, shaped.glyphs.size(), reference, 0);
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, ScriptNameShaping, ::testing::ValuesIn(shapingtest::scriptNames()));

class MixedNameShaping : public ::testing::TestWithParam<shapingtest::MixedName> {};

TEST_P(MixedNameShaping, RunsStandInDrawingOrderEachShapedAsHbShapeShapesIt)
{
    const shapingtest::MixedName& c = GetParam();
    SCOPED_TRACE(c.what);
    const facegen::ShapedName shaped = shapingtest::shapeWithFontFile(c.font, c.name);
    ASSERT_FALSE(shaped.glyphs.empty());
    EXPECT_EQ(shaped.rightToLeft, c.rightToLeft);
    ASSERT_EQ(shaped.runs.size(), c.drawn.size());

    std::size_t nextGlyph = 0;
    for (std::size_t i = 0; i < c.drawn.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i) + " from the left");
        const facegen::NameRun& run = shaped.runs[i];
        const shapingtest::ExpectedRun& expected = c.drawn[i];
        EXPECT_EQ(c.name.substr(run.firstCharacter, run.characterCount), expected.text);
        EXPECT_EQ(run.rightToLeft, expected.rightToLeft);
        EXPECT_EQ(run.firstGlyph, nextGlyph);
        nextGlyph = run.firstGlyph + run.glyphCount;
        std::vector<ReferenceGlyph> reference;
        std::string error;
        ASSERT_TRUE(hbtools::shapeWithHbShape(c.font, hbtools::utf8Of(expected.text), reference, error)) << error;
        expectSameGlyphs(shaped.glyphs, run.firstGlyph, run.glyphCount, reference, run.firstCharacter);
    }
    EXPECT_EQ(nextGlyph, shaped.glyphs.size());
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, MixedNameShaping, ::testing::ValuesIn(shapingtest::mixedNames()));

/// Both tables' names with their fonts, as pairs.
std::vector<std::pair<std::string, std::u32string>> everyName()
{
    std::vector<std::pair<std::string, std::u32string>> all;
    for (const shapingtest::ScriptName& n : shapingtest::scriptNames()) all.push_back({n.font, n.name});
    for (const shapingtest::MixedName& n : shapingtest::mixedNames()) all.push_back({n.font, n.name});
    return all;
}

bool sameGlyph(const NameGlyph& a, const NameGlyph& b)
{
    return a.glyph == b.glyph && a.xAdvance == b.xAdvance && a.xOffset == b.xOffset && a.yOffset == b.yOffset &&
           a.cluster == b.cluster && a.startsCluster == b.startsCluster;
}

TEST(NameShaper, KeptBetweenNamesAndFontsItShapesAsAFreshOne)
{
    // One shaper and one result for every name in turn, long after short and
    // right to left after left to right: nothing of a name stays for the next.
    facegen::NameShaper kept;
    facegen::ShapedName keptShaped;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [fontPath, name] : everyName()) {
            const auto font = shapingtest::openFontFile(fontPath);
            ASSERT_NE(font, nullptr);
            kept.shape(*font, name, keptShaped);
            facegen::NameShaper fresh;
            facegen::ShapedName freshShaped;
            fresh.shape(*font, name, freshShaped);
            ASSERT_EQ(keptShaped.glyphs.size(), freshShaped.glyphs.size()) << hbtools::utf8Of(name);
            for (std::size_t i = 0; i < freshShaped.glyphs.size(); ++i)
                EXPECT_TRUE(sameGlyph(keptShaped.glyphs[i], freshShaped.glyphs[i])) << hbtools::utf8Of(name) << " " << i;
            EXPECT_EQ(keptShaped.runs.size(), freshShaped.runs.size()) << hbtools::utf8Of(name);
            EXPECT_EQ(keptShaped.rightToLeft, freshShaped.rightToLeft) << hbtools::utf8Of(name);
        }
    }
}

TEST(NameShaper, EmptyNameGivesNothing)
{
    const auto font = shapingtest::openFontFile(testfonts::dejaVuSansPath);
    ASSERT_NE(font, nullptr);
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    shaper.shape(*font, U"דנה", shaped);
    shaper.shape(*font, U"", shaped);
    EXPECT_TRUE(shaped.glyphs.empty());
    EXPECT_TRUE(shaped.runs.empty());
    EXPECT_FALSE(shaped.rightToLeft);
}

} // namespace
