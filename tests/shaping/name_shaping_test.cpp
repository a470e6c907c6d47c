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
    // An ASSERT leaves only this helper, so the calling test goes on to its next checks; stopping
    // here keeps reference[i] within bounds when the counts differ.
    ASSERT_EQ(count, reference.size());
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const NameGlyph& g = ours[first + i];
        const ReferenceGlyph& r = reference[i];
        EXPECT_EQ(g.glyph, r.glyph);
        // hb-shape counts clusters from the start of the text it was given, ours from the start of
        // the name. In "Dana דנה" the Hebrew run starts at character 5, so its reference cluster 2
        // must be our 7.
        EXPECT_EQ(g.cluster, r.cluster + firstCharacter);
        EXPECT_EQ(g.xAdvance, r.xAdvance);
        // placedGlyphs moves the pen by xAdvance alone, so a vertical advance in the reference
        // would be a difference nothing else here reports.
        EXPECT_EQ(r.yAdvance, 0);
        EXPECT_EQ(g.xOffset, r.xOffset);
        EXPECT_EQ(g.yOffset, r.yOffset);
        // Glyph 0 on both sides would pass the equality above, so a font without the character has
        // to be caught separately.
        EXPECT_NE(g.glyph, 0u) << "the font lacks a glyph: the case's font does not draw its name";
        // Clusters fall from left to right in a right-to-left run, so the test is for a change,
        // not a rise: reference clusters 2, 1, 1, 0 expect true, true, false, true. The first
        // glyph of a run has no predecessor to compare with.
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
    // A space does not split a name of one script and direction, as in the two-word Arabic case.
    // The lines below read runs[0], so any other count must stop the test.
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

    // Runs are stored in drawing order, and their glyph ranges must follow one another without gap
    // or overlap even where their characters do not: "Ali علي 7" is drawn as runs starting at
    // characters 0, 8 and 4.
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
        // The reference gets the run's text alone, so its clusters start again at 0 and
        // expectSameGlyphs needs run.firstCharacter to shift them.
        ASSERT_TRUE(hbtools::shapeWithHbShape(c.font, hbtools::utf8Of(expected.text), reference, error)) << error;
        expectSameGlyphs(shaped.glyphs, run.firstGlyph, run.glyphCount, reference, run.firstCharacter);
    }
    // The loop sees only glyphs that belong to a run; this catches any left over after the last
    // one.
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
    // In the first round the first name meets an unused shaper; in the second it follows the last
    // mixed name, so it too is shaped over leftovers.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [fontPath, name] : everyName()) {
            // Each font is closed at the end of its pass while the kept shaper lives on, so
            // whatever the shaper remembers of a font must not be applied to the next one, even if
            // that is opened at the same address.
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

/// Every character in exactly one run, the runs' glyphs one after another,
/// each glyph's cluster a character of its own run.
void expectWellFormed(const std::u32string& name, const facegen::ShapedName& shaped)
{
    // Counting visits per character tells both faults apart at the end: 0 for a character no run
    // took, 2 or more for one that runs share.
    std::vector<int> runsOfCharacter(name.size(), 0);
    uint32_t nextGlyph = 0;
    for (const facegen::NameRun& run : shaped.runs) {
        // The sum is made in std::size_t so that it does not wrap in 32 bits, and it must hold
        // before the counting loop writes to runsOfCharacter.
        ASSERT_LE(std::size_t(run.firstCharacter) + run.characterCount, name.size());
        EXPECT_GT(run.characterCount, 0u);
        for (uint32_t i = 0; i < run.characterCount; ++i) ++runsOfCharacter[run.firstCharacter + i];
        EXPECT_EQ(run.firstGlyph, nextGlyph);
        nextGlyph = run.firstGlyph + run.glyphCount;
        // Checked before the loop below indexes glyphs up to nextGlyph.
        ASSERT_LE(nextGlyph, shaped.glyphs.size());
        for (uint32_t g = run.firstGlyph; g < nextGlyph; ++g) {
            EXPECT_GE(shaped.glyphs[g].cluster, run.firstCharacter);
            EXPECT_LT(shaped.glyphs[g].cluster, run.firstCharacter + run.characterCount);
        }
    }
    EXPECT_EQ(nextGlyph, shaped.glyphs.size());
    for (std::size_t i = 0; i < name.size(); ++i) EXPECT_EQ(runsOfCharacter[i], 1) << "character " << i;
}

TEST(NameShaper, HostileNamesKeepEveryCharacterInOneRun)
{
    // What a names file may hold: direction controls past the algorithm's
    // depth, unpaired isolates and brackets, lone marks, code points that are
    // no characters, and long alternations of direction.
    std::u32string deep(130, U'\u202B');
    // Each U+202B raises the level to the next odd number, so from 0 the limit of 125 is reached
    // after 63 of them and the other 67 overflow. The single U+202C leaves nearly all of them
    // unclosed.
    deep += U"abc\u202C";
    std::u32string alternating;
    // Direction changes at every character, starting left to right, so each of the 150 letters
    // needs a run of its own.
    for (int i = 0; i < 150; ++i) alternating += i % 2 ? U"ع" : U"a";
    // The surrogate and the values above 0x10FFFF are built from numbers because a literal cannot
    // spell them, and the NUL by count because a string made from a literal would end at it.
    const std::u32string names[] = {
        deep,
        alternating,
        std::u32string(300, U'\u202E') + U"प्रिया",
        U"\u2067abc",
        U"abc\u2069\u2069",
        U"ع(ب]x[ (",
        U"\u0301\u064E\u0E49",
        std::u32string(1, char32_t(0xD800)) + U"ع",
        std::u32string(1, char32_t(0x110000)) + U"ע" + std::u32string(1, char32_t(0xFFFFFFFF)),
        std::u32string(1, U'\0') + U"ع\u200D\u200C\u200D",
        U"\u2068\u202D\u202Eمحمد\u2069 2024\u202C",
    };
    // expectWellFormed does not look at glyph numbers, so this font need not draw every character
    // of these names.
    const auto font = shapingtest::openFontFile(testfonts::dejaVuSansPath);
    ASSERT_NE(font, nullptr);
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    for (const std::u32string& name : names) {
        SCOPED_TRACE(hbtools::utf8Of(name.substr(0, 8)));
        shaper.shape(*font, name, shaped);
        expectWellFormed(name, shaped);
    }
}

TEST(NameShaper, EmptyNameGivesNothing)
{
    const auto font = shapingtest::openFontFile(testfonts::dejaVuSansPath);
    ASSERT_NE(font, nullptr);
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    // A right-to-left name first fills the glyphs and runs and sets rightToLeft, so the checks
    // below fail if shaping an empty name merely returns and leaves the old result standing.
    shaper.shape(*font, U"דנה", shaped);
    shaper.shape(*font, U"", shaped);
    EXPECT_TRUE(shaped.glyphs.empty());
    EXPECT_TRUE(shaped.runs.empty());
    EXPECT_FALSE(shaped.rightToLeft);
}

} // namespace
