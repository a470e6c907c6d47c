// Which names go to the shaper: a letter of a script whose letters change
// with their neighbours, or anything that runs right to left. Names in
// Latin, Greek, Cyrillic, Chinese, Japanese and precomposed Korean keep the
// letter-by-letter path.

#include "facegen/font/shaping_need.h"

#include <gtest/gtest.h>

namespace {

struct NeedCase {
    const char* what;      ///< for failure messages
    std::u32string name;   ///< the name
    bool needsShaping;     ///< expected
};

const NeedCase needCases[] = {
    {"Latin", U"Anna", false},
    {"Latin with accents", U"Zoë Ṣọlá", false},
    {"Greek", U"Ελένη", false},
    {"Cyrillic", U"Наталья", false},
    {"Chinese", U"王小明", false},
    {"Japanese kana", U"さくら", false},
    {"Korean syllables", U"김민준", false},
    {"a lone combining accent", U"e\u0301", false},
    {"a left-to-right override", U"\u202DAnna\u202C", false},
    {"digits and punctuation", U"2024 - No. 1!", false},
    {"Arabic", U"محمد", true},
    {"Arabic-Indic digits (Arabic numbers)", U"١٢٣", true},
    {"Hebrew", U"דנה", true},
    {"Syriac", U"ܐܦܪܝܡ", true},
    {"Thaana", U"އަހުމަދު", true},
    {"N'Ko", U"ߒߞߏ", true},
    {"Devanagari", U"प्रिया", true},
    {"Bengali", U"সৌমিত্র", true},
    {"Tamil", U"தமிழ்", true},
    {"Sinhala", U"ශ්‍රී", true},
    {"Thai", U"สมชาย", true},
    {"Lao", U"ສົມພອນ", true},
    {"Khmer", U"សុខា", true},
    {"Myanmar", U"အောင်", true},
    {"Tibetan", U"བཀྲ་ཤིས", true},
    {"Mongolian", U"ᠮᠣᠩᠭᠣᠯ", true},
    {"Balinese", U"ᬩᬮᬶ", true},
    {"Hangul conjoining jamo", U"\u1100\u1161\u11A8", true},
    {"a right-to-left mark", U"Anna\u200F", true},
    {"a right-to-left override", U"\u202EAnna\u202C", true},
    {"a right-to-left isolate", U"\u2067Anna\u2069", true},
    {"one Arabic letter in a Latin name", U"Anna ع", true},
    {"one Devanagari letter after Cyrillic", U"Наталья क", true},
};

class NeedsShaping : public ::testing::TestWithParam<NeedCase> {};

TEST_P(NeedsShaping, AsTheNameScriptsAndDirectionAsk)
{
    const NeedCase& c = GetParam();
    EXPECT_EQ(facegen::needsShaping(c.name), c.needsShaping) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Names, NeedsShaping, ::testing::ValuesIn(needCases));

TEST(ShapingNeedTable, RangesAscendAndDoNotOverlap)
{
    // The lookup's binary search relies on it.
    ASSERT_GT(facegen::shapingNeedRangeCount, 0);
    for (int i = 0; i < facegen::shapingNeedRangeCount; ++i) {
        const facegen::CodePointRange& range = facegen::shapingNeedRanges[i];
        EXPECT_LE(range.first, range.last) << "range " << i;
        if (i > 0) {
            EXPECT_GT(range.first, facegen::shapingNeedRanges[i - 1].last + 1) << "range " << i;
        }
    }
}

TEST(ShapingNeedTable, EdgesOfARangeAreInsideAndTheirNeighboursOutside)
{
    // The search finds both ends of every range and neither code point just outside.
    for (int i = 0; i < facegen::shapingNeedRangeCount; ++i) {
        const facegen::CodePointRange& range = facegen::shapingNeedRanges[i];
        EXPECT_TRUE(facegen::needsShaping(char32_t(range.first))) << std::hex << range.first;
        EXPECT_TRUE(facegen::needsShaping(char32_t(range.last))) << std::hex << range.last;
        EXPECT_FALSE(facegen::needsShaping(char32_t(range.first - 1))) << std::hex << range.first - 1;
        EXPECT_FALSE(facegen::needsShaping(char32_t(range.last + 1))) << std::hex << range.last + 1;
    }
}

} // namespace
