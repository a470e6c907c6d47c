#include "text/mark_composition.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string expected;
};

class DecodeUtf8 : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, GivesExpectedCodepoints)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(text::decodeUtf8(c.bytes), c.expected) << c.what;
    EXPECT_EQ(text::decodeUtf8(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
}

const DecodeCase decodeCases[] = {
    {"empty", "", U""},
    {"ascii", "Abc 1!", U"Abc 1!"},
    {"two-byte", "\xC3\xA9", U"\u00E9"},
    {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
    {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"mixed", "a\xC3\x9F\xE4\xB8\x80z", U"a\u00DF\u4E00z"},
    {"acute composes", "E\xCC\x81", U"\u00C9"},
    {"two marks compose in mapping order", "A\xCC\xA3\xCC\x82", U"\u1EAC"},
    {"two marks compose in the other order", "A\xCC\x82\xCC\xA3", U"\u1EAC"},
    {"horn then dot below", "o\xCC\x9B\xCC\xA3", U"\u1EE3"},
    {"mark at start disappears", "\xCC\x81" "A", U"A"},
    {"mark without composition disappears", "Q\xCC\x81", U"Q"},
    {"mark after precomposed letter without entry", "\xC3\x89\xCC\x81", U"\u00C9"},
    {"mark after space disappears", " \xCC\x80x", U" x"},
    {"last combining mark U+036F dropped", "a\xCD\xAF", U"a"},
    {"U+0370 is not a mark", "a\xCD\xB0", U"a\u0370"},
    {"U+02FF is not a mark", "a\xCB\xBF", U"a\u02FF"},
    {"byte-order mark at start", "\xEF\xBB\xBFHi", U"Hi"},
    {"byte-order mark in the middle", "H\xEF\xBB\xBFi", U"Hi"},
    {"broken lead byte skipped", "\xC3" "A", U"A"},
    {"broken three-byte sequence", "\xE2\x82" "A", U"A"},
    {"truncated sequence ends decoding", "A\xE2\x82", U"A"},
    {"truncated four-byte lead drops ascii after it", "\xF0" "AB", U""},
    {"truncated two-byte lead at end", "AB\xC3", U"AB"},
    {"stray continuation byte", "\x80" "A\xBF" "B", U"AB"},
    {"0xF8..0xFF are skipped", "\xF8" "A\xFF" "B\xFE", U"AB"},
    {"overlong form accepted as computed", "\xC0\xAF", U"/"},
    {"surrogate accepted", "\xED\xA0\x80", std::u32string(1, char32_t(0xD800))},
    {"above U+10FFFF accepted", "\xF7\xBF\xBF\xBF", std::u32string(1, char32_t(0x1FFFFF))},
    {"embedded NUL kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
};

INSTANTIATE_TEST_SUITE_P(Cases, DecodeUtf8, ::testing::ValuesIn(decodeCases));

TEST(DecodeUtf8Into, ReplacesContentsAndReusesStorage)
{
    std::u32string out = U"previous contents that are longer";
    out.reserve(64);
    const char32_t* storage = out.data();
    text::decodeUtf8Into("Ha\xCC\x81", out);
    EXPECT_EQ(out, U"H\u00E1");
    EXPECT_EQ(out.data(), storage);
}

TEST(MarkComposition, TableMatchesUnicodeDecompositions)
{
    ASSERT_EQ(text::markCompositionCount, 374);
    const text::MarkComposition* t = text::markCompositions;
    for (int i = 1; i < text::markCompositionCount; ++i) {
        const bool ascending = t[i - 1].base < t[i].base || (t[i - 1].base == t[i].base && t[i - 1].mark < t[i].mark);
        EXPECT_TRUE(ascending) << "entry " << i;
    }
    for (int i = 0; i < text::markCompositionCount; ++i) {
        EXPECT_NE(t[i].composed, 0u) << "entry " << i;
        EXPECT_GE(t[i].mark, 0x0300u) << "entry " << i;
        EXPECT_LE(t[i].mark, 0x036Fu) << "entry " << i;
    }
    const text::MarkComposition first[3] = {{0x41, 0x300, 0xC0}, {0x41, 0x301, 0xC1}, {0x41, 0x302, 0xC2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i].base, first[i].base);
        EXPECT_EQ(t[i].mark, first[i].mark);
        EXPECT_EQ(t[i].composed, first[i].composed);
    }
    const text::MarkComposition& last = t[text::markCompositionCount - 1];
    EXPECT_EQ(last.base, 0x1EE7u);
    EXPECT_EQ(last.mark, 0x031Bu);
    EXPECT_EQ(last.composed, 0x1EEDu);
}

TEST(MarkComposition, LooksUpEveryEntryAndRejectsOthers)
{
    for (int i = 0; i < text::markCompositionCount; ++i) {
        const text::MarkComposition& e = text::markCompositions[i];
        EXPECT_EQ(text::composeMark(e.base, e.mark), e.composed) << "entry " << i;
    }
    EXPECT_EQ(text::composeMark(0xC2, 0x323), 0x1EACu);
    EXPECT_EQ(text::composeMark(0x1EA0, 0x302), 0x1EACu);
    EXPECT_EQ(text::composeMark(0x51, 0x301), 0u);
    EXPECT_EQ(text::composeMark(0x40, 0x300), 0u);
    EXPECT_EQ(text::composeMark(0x1EE7, 0x31C), 0u);
    EXPECT_EQ(text::composeMark(0xFFFFFFFFu, 0x300), 0u);
}

struct UpperCase {
    char32_t input;
    char32_t expected;
};

TEST(ToUpper, MapsEachRangeAtItsBoundaries)
{
    const UpperCase cases[] = {
        {0x60, 0x60},     {0x61, 0x41},     {0x7A, 0x5A},     {0x7B, 0x7B},     {0x41, 0x41},
        {0xDF, 0xDF},     {0xE0, 0xC0},     {0xF6, 0xD6},     {0xF7, 0xF7},     {0xF8, 0xD8},
        {0xFE, 0xDE},     {0xFF, 0xFF},     {0x100, 0x100},   {0x101, 0x100},   {0x130, 0x130},
        {0x131, 0x131},   {0x137, 0x136},   {0x138, 0x138},   {0x139, 0x139},   {0x13A, 0x139},
        {0x142, 0x141},   {0x148, 0x147},   {0x149, 0x149},   {0x14A, 0x14A},   {0x14B, 0x14A},
        {0x177, 0x176},   {0x178, 0x178},   {0x179, 0x179},   {0x17A, 0x179},   {0x17E, 0x17D},
        {0x17F, 0x17F},   {0x1A0, 0x1A0},   {0x1A1, 0x1A0},   {0x1AF, 0x1AF},   {0x1B0, 0x1AF},
        {0x1CE, 0x1CE},   {0x1E9F, 0x1E9F}, {0x1EA0, 0x1EA0}, {0x1EA1, 0x1EA0}, {0x1EF3, 0x1EF2},
        {0x1EF9, 0x1EF8}, {0x1EFA, 0x1EFA}, {0x1EFB, 0x1EFB}, {0x3B1, 0x3B1},   {0x4E00, 0x4E00},
    };
    for (const UpperCase& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(text::toUpper(c.input)), static_cast<uint32_t>(c.expected))
            << std::hex << "U+" << static_cast<uint32_t>(c.input);
}

TEST(ToUpper, ConvertsWholeStringsCodepointByCodepoint)
{
    EXPECT_EQ(text::toUpper(U""), U"");
    EXPECT_EQ(text::toUpper(U"h\u00E9llo w\u1EE1rld \u00DF1!"), U"H\u00C9LLO W\u1EE0RLD \u00DF1!");
}

} // namespace
