// Where "Letter Spacing" may open a name: Unicode's joining types, the rule
// of which letters join, and the rule applied to names shaped with Debian's
// fonts (between clusters only, never between joined letters).

#include "facegen/font/joining_types.h"
#include "facegen/font/letter_spacing.h"
#include "tests/shaping/shaping_fixture.h"
#include "tests/support/debian_fonts.h"

#include <gtest/gtest.h>

namespace {

using facegen::JoiningType;

struct JoiningCase {
    char32_t codepoint;    ///< the character
    JoiningType type;      ///< Unicode's joining type
};

TEST(JoiningTypes, AsUnicodeGivesThem)
{
    const JoiningCase cases[] = {
        {U'ب', JoiningType::dualJoining},         // beh
        {U'م', JoiningType::dualJoining},         // meem
        {U'ا', JoiningType::rightJoining},        // alef
        {U'د', JoiningType::rightJoining},        // dal
        {U'\u0640', JoiningType::joinCausing},   // tatweel
        {U'\u200D', JoiningType::joinCausing},   // zero width joiner
        {U'\u064E', JoiningType::transparent},   // fatha
        {U'\u0301', JoiningType::transparent},   // a mark not listed by ArabicShaping.txt
        {U'\u200B', JoiningType::transparent},   // a format character not listed
        {U'\u200C', JoiningType::nonJoining},    // zero width non-joiner: a format character listed as non-joining
        {U'ܐ', JoiningType::rightJoining},        // Syriac alaph
        {U'ߊ', JoiningType::dualJoining},         // N'Ko a
        {U'ᠠ', JoiningType::dualJoining},         // Mongolian a
        {U'\uA872', JoiningType::leftJoining},   // Phags-pa superfixed ra
        {U'A', JoiningType::nonJoining},
        {U'1', JoiningType::nonJoining},
        {U' ', JoiningType::nonJoining},
        {U'क', JoiningType::nonJoining},
    };
    for (const JoiningCase& c : cases)
        EXPECT_EQ(facegen::joiningTypeOf(c.codepoint), c.type) << std::hex << uint32_t(c.codepoint);
}

TEST(JoiningTypes, RunsAscendAndDoNotOverlap)
{
    ASSERT_GT(facegen::joiningRunCount, 0);
    for (int i = 1; i < facegen::joiningRunCount; ++i)
        EXPECT_GT(facegen::joiningRuns[i].first, facegen::joiningRuns[i - 1].last) << "run " << i;
}

struct JoinCase {
    std::u32string text;          ///< logical order
    std::vector<bool> joinsAfter; ///< whether the join holds across each boundary 1..size-1
};

TEST(JoinsAcross, LettersThatJoinBothWaysAroundMarks)
{
    const JoinCase cases[] = {
        {U"محمد", {true, true, true}},                  // meem, hah, meem join on; dal joins the one before
        {U"داود", {false, false, false}},               // dal, alef, waw: none joins the letter after it
        // Marks are skipped both ways: every boundary, beside a mark or not, lies between joined letters.
        {U"مُحَمَّد", {true, true, true, true, true, true, true}},
        {U"م\u200Cح", {false, false}},                   // the non-joiner breaks the join
        {U"م\u200Dا", {true, true}},                     // the joiner joins both sides
        {U"Anna", {false, false, false}},
        {U"ܐܦܪܝܡ", {false, true, false, true}},           // Syriac: alaph and rish join only the letter before
    };
    for (const JoinCase& c : cases) {
        for (std::size_t boundary = 1; boundary < c.text.size(); ++boundary) {
            EXPECT_EQ(facegen::joinsAcross(c.text, boundary), c.joinsAfter[boundary - 1])
                << "boundary " << boundary << " of " << c.joinsAfter.size() + 1 << "-character text";
        }
        EXPECT_FALSE(facegen::joinsAcross(c.text, 0));
        EXPECT_FALSE(facegen::joinsAcross(c.text, c.text.size()));
    }
}

struct SpacingCase {
    std::string font;       ///< a font that draws the name
    std::u32string name;    ///< the name
    std::string pattern;    ///< for each cluster after the first, drawn left to right: 'y' spacing may go before it, 'n' not
};

/// The pattern of a shaped name, as SpacingCase::pattern spells it.
std::string spacingPattern(const std::u32string& name, const facegen::ShapedName& shaped)
{
    std::string pattern;
    for (std::size_t i = 1; i < shaped.glyphs.size(); ++i)
        if (shaped.glyphs[i].startsCluster)
            pattern += facegen::letterSpacingAllowed(name, shaped.glyphs[i - 1], shaped.glyphs[i]) ? 'y' : 'n';
    return pattern;
}

TEST(LetterSpacing, BetweenClustersButNeverBetweenJoinedLetters)
{
    using testfonts::notoFont;
    const std::string arabic = notoFont("NotoSansArabic-Regular.ttf");
    const SpacingCase cases[] = {
        // Drawn right to left: every letter joins its neighbours.
        {arabic, U"محمد", "nnn"},
        // Drawn: meem kaf yeh lam ain | space | meem, lam-alef (one cluster), seen.
        {arabic, U"سلام عليكم", "nnnnyyyn"},
        {arabic, U"داود", "yyy"},
        // The number stands left of the Arabic, its digits apart.
        {arabic, U"محمد 2024", "yyyyynnn"},
        // Marks are part of their letter's cluster.
        {notoFont("NotoNaskhArabic-Regular.ttf"), U"مُحَمَّد", "nnn"},
        // Drawn: mim yudh | rish | pe | alaph.
        {notoFont("NotoSansSyriac-Regular.ttf"), U"ܐܦܪܝܡ", "nyny"},
        {testfonts::dejaVuSansPath, U"Dana דנה", "yyyyyyy"},
        // Two syllables.
        {notoFont("NotoSansDevanagari-Regular.ttf"), U"प्रिया", "y"},
    };
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    for (const SpacingCase& c : cases) {
        const auto font = shapingtest::openFontFile(c.font);
        ASSERT_NE(font, nullptr);
        shaper.shape(*font, c.name, shaped);
        EXPECT_EQ(spacingPattern(c.name, shaped), c.pattern) << c.font;
    }
}

TEST(LetterSpacing, NeverInsideACluster)
{
    // "प्रि" is one cluster of two glyphs (the vowel sign drawn before the conjunct).
    const auto font = shapingtest::openFontFile(testfonts::notoFont("NotoSansDevanagari-Regular.ttf"));
    ASSERT_NE(font, nullptr);
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    const std::u32string name = U"प्रिया";
    shaper.shape(*font, name, shaped);
    ASSERT_GE(shaped.glyphs.size(), 2u);
    ASSERT_EQ(shaped.glyphs[0].cluster, shaped.glyphs[1].cluster);
    EXPECT_FALSE(shaped.glyphs[1].startsCluster);
    EXPECT_FALSE(facegen::letterSpacingAllowed(name, shaped.glyphs[0], shaped.glyphs[1]));
}

} // namespace
