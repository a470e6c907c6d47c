/*
 * Tables and loops pin down how the text module turns UTF-8 into code points and back, joins
 * combining marks to letters and upper-cases letters. Decoding rows run through parameterised
 * tests that also cover malformed bytes, and the encoding rows are decoded again wherever that can
 * give the text back. The composition table and the upper-case runs are checked both as data, for
 * the order a search relies on, and through the functions that look things up in them.
 * Upper-casing has two layers: toUpper covers everything, while unicodeUpperCase answers from the
 * runs alone, and the tests hold the border between them.
 */
#include "text/mark_composition.h"
#include "text/unicode.h"
#include "text/unicode_upper_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One decoding row. The bytes are a std::string because a row may hold a NUL: such a row has to
// give its length, since building from a bare literal stops at the first NUL.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string expected;
};

class DecodeUtf8 : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, GivesExpectedCodepoints)
{
    const DecodeCase& c = GetParam();
    // The string overload and the pointer-and-length overload must agree on every row, including
    // the empty one and the one with a NUL inside.
    EXPECT_EQ(text::decodeUtf8(c.bytes), c.expected) << c.what;
    EXPECT_EQ(text::decodeUtf8(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
}

// Literals are split after some escapes because \x takes every hex digit that follows: "\x81" "A"
// in one piece would read as \x81A. Sequences are computed without range checks, so C0 AF gives 0
// * 64 + 0x2F = U+002F. A lead byte with a wrong continuation is dropped and decoding goes on (E2
// 82 A gives A), but one that needs more bytes than are left ends it: F0 A B is three bytes where
// four are needed, so A and B are lost too. Marks join one at a time, A + U+0302 giving U+00C2,
// then + U+0323 giving U+1EAC.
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
    // The old contents are longer than the result, so any leftover would show in the comparison.
    std::u32string out = U"previous contents that are longer";
    out.reserve(64);
    // Taken after reserve, which may itself move the buffer. The four input bytes become two code
    // points, well within the 64 reserved, so an unchanged address shows that decoding did not
    // allocate anew.
    const char32_t* storage = out.data();
    text::decodeUtf8Into("Ha\xCC\x81", out);
    EXPECT_EQ(out, U"H\u00E1");
    EXPECT_EQ(out.data(), storage);
}

TEST(MarkComposition, TableMatchesUnicodeDecompositions)
{
    // The size is pinned, so adding or removing an entry means changing this number as well. It is
    // an ASSERT because the checks below index the table by this count.
    ASSERT_EQ(text::markCompositionCount, 374);
    const text::MarkComposition* t = text::markCompositions;
    for (int i = 1; i < text::markCompositionCount; ++i) {
        // Entries are ordered by base, then by mark, and strictly, so a repeated pair fails too:
        // (0x41, 0x300) comes before (0x41, 0x301).
        const bool ascending = t[i - 1].base < t[i].base || (t[i - 1].base == t[i].base && t[i - 1].mark < t[i].mark);
        EXPECT_TRUE(ascending) << "entry " << i;
    }
    for (int i = 0; i < text::markCompositionCount; ++i) {
        // Zero is what composeMark returns when there is no composition, so an entry composing to
        // zero could not be told from a miss.
        EXPECT_NE(t[i].composed, 0u) << "entry " << i;
        // The same range of marks that decoding recognises: the decoding rows keep U+02FF and
        // U+0370 as ordinary characters.
        EXPECT_GE(t[i].mark, 0x0300u) << "entry " << i;
        EXPECT_LE(t[i].mark, 0x036Fu) << "entry " << i;
    }
    const text::MarkComposition first[3] = {{0x41, 0x300, 0xC0}, {0x41, 0x301, 0xC1}, {0x41, 0x302, 0xC2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i].base, first[i].base);
        EXPECT_EQ(t[i].mark, first[i].mark);
        EXPECT_EQ(t[i].composed, first[i].composed);
    }
    // The greatest pair in the table; the lookup test asks for the pair just past it.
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
    // The same letter is reached from either intermediate form, which is why the order of two
    // marks does not matter to the decoder.
    EXPECT_EQ(text::composeMark(0xC2, 0x323), 0x1EACu);
    EXPECT_EQ(text::composeMark(0x1EA0, 0x302), 0x1EACu);
    // Misses at each place a search can end: a base inside the table's range (0x51), one below the
    // first base 0x41, the last base with a mark one past its last (0x31C after 0x31B), and a base
    // beyond all others.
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
    // Values sit on both sides of each edge. Pairs change parity along the way: U+0101 goes down
    // to the even U+0100, but U+013A to the odd U+0139, and U+014B to the even U+014A again.
    // U+00F7, the division sign, lies among the small letters and must stay.
    const UpperCase cases[] = {
        {0x60, 0x60},     {0x61, 0x41},     {0x7A, 0x5A},     {0x7B, 0x7B},     {0x41, 0x41},
        {0xDF, 0xDF},     {0xE0, 0xC0},     {0xF6, 0xD6},     {0xF7, 0xF7},     {0xF8, 0xD8},
        {0xFE, 0xDE},     {0xFF, 0xFF},     {0x100, 0x100},   {0x101, 0x100},   {0x130, 0x130},
        {0x131, 0x131},   {0x137, 0x136},   {0x138, 0x138},   {0x139, 0x139},   {0x13A, 0x139},
        {0x142, 0x141},   {0x148, 0x147},   {0x149, 0x149},   {0x14A, 0x14A},   {0x14B, 0x14A},
        {0x177, 0x176},   {0x178, 0x178},   {0x179, 0x179},   {0x17A, 0x179},   {0x17E, 0x17D},
        {0x17F, 0x17F},   {0x1A0, 0x1A0},   {0x1A1, 0x1A0},   {0x1AF, 0x1AF},   {0x1B0, 0x1AF},
        {0x1CE, 0x1CD},   {0x1E9F, 0x1E9F}, {0x1EA0, 0x1EA0}, {0x1EA1, 0x1EA0}, {0x1EF3, 0x1EF2},
        {0x1EF9, 0x1EF8}, {0x1EFA, 0x1EFA}, {0x1EFB, 0x1EFA}, {0x3B1, 0x391},   {0x4E00, 0x4E00},
    };
    for (const UpperCase& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(text::toUpper(c.input)), static_cast<uint32_t>(c.expected))
            << std::hex << "U+" << static_cast<uint32_t>(c.input);
}

// One row for a letter beyond the basic Latin cases; the script text is printed when the row
// fails. Offsets go both ways: U+0436 goes down by 32 to U+0416, U+10D0 up by 3008 to U+1C90.
struct ScriptUpperCase {
    const char* script;
    char32_t input;
    char32_t expected;
};

// Unicode's simple uppercase mapping for scripts beyond Latin, one or more
// letters each, at the edges of their runs where the offsets change.
const ScriptUpperCase scriptCases[] = {
    {"Greek alpha", 0x03B1, 0x0391},
    {"Greek final sigma", 0x03C2, 0x03A3},
    {"Greek sigma", 0x03C3, 0x03A3},
    {"Greek alpha with tonos", 0x03AC, 0x0386},
    {"Greek epsilon with tonos", 0x03AD, 0x0388},
    {"Greek omicron with tonos", 0x03CC, 0x038C},
    {"Greek omega with tonos", 0x03CE, 0x038F},
    {"Greek iota with dialytika", 0x03CA, 0x03AA},
    {"Greek iota with dialytika and tonos has no single capital", 0x0390, 0x0390},
    {"Greek capital sigma stays", 0x03A3, 0x03A3},
    {"Greek yot", 0x03F3, 0x037F},
    {"Greek alpha with psili", 0x1F00, 0x1F08},
    {"Greek alpha with ypogegrammeni", 0x1FB3, 0x1FBC},
    {"Greek ypogegrammeni, a mark of Greek only", 0x0345, 0x0399},
    {"Cyrillic zhe", 0x0436, 0x0416},
    {"Cyrillic io", 0x0451, 0x0401},
    {"Cyrillic ya", 0x044F, 0x042F},
    {"Cyrillic yat (alternating pairs)", 0x0463, 0x0462},
    {"Cyrillic capital yat stays", 0x0462, 0x0462},
    {"Cyrillic ghe with upturn", 0x0491, 0x0490},
    {"Cyrillic palochka", 0x04CF, 0x04C0},
    {"Cyrillic zemlya (Extended-B)", 0xA641, 0xA640},
    {"Cyrillic rounded ve (Extended-C)", 0x1C80, 0x0412},
    {"Armenian ayb", 0x0561, 0x0531},
    {"Armenian feh", 0x0586, 0x0556},
    {"Armenian ech-yiwn ligature has no single capital", 0x0587, 0x0587},
    {"Georgian Mkhedruli an to Mtavruli", 0x10D0, 0x1C90},
    {"Georgian Mkhedruli ain to Mtavruli", 0x10FA, 0x1CBA},
    {"Georgian Mkhedruli aen to Mtavruli", 0x10FD, 0x1CBD},
    {"Georgian Nuskhuri an to Asomtavruli", 0x2D00, 0x10A0},
    {"Cherokee small a", 0xAB70, 0x13A0},
    {"Cherokee small ya", 0xABBF, 0x13EF},
    {"Cherokee small ye", 0x13F8, 0x13F0},
    {"Cherokee small mv", 0x13FD, 0x13F5},
    {"Glagolitic azu", 0x2C30, 0x2C00},
    {"Coptic alfa", 0x2C81, 0x2C80},
    {"Deseret long i", 0x10428, 0x10400},
    {"Deseret ew", 0x1044F, 0x10427},
    {"Osage a", 0x104D8, 0x104B0},
    {"Vithkuqi a", 0x10597, 0x10570},
    {"Old Hungarian a", 0x10CC0, 0x10C80},
    {"Warang Citi ngaa", 0x118C0, 0x118A0},
    {"Medefaidrin m", 0x16E60, 0x16E40},
    {"Adlam alif", 0x1E922, 0x1E900},
    {"Adlam sha", 0x1E943, 0x1E921},
    {"micro sign, a symbol of every script, stays", 0x00B5, 0x00B5},
    {"circled Latin a stays", 0x24D0, 0x24D0},
    {"Latin s with comma below (Romanian)", 0x0219, 0x0218},
    {"Latin t with comma below (Romanian)", 0x021B, 0x021A},
    {"Latin a with caron (Pinyin)", 0x01CE, 0x01CD},
    {"Latin dz digraph with caron", 0x01C6, 0x01C4},
    {"Latin dz digraph, title case", 0x01C5, 0x01C4},
    {"Latin b with stroke", 0x0180, 0x0243},
    {"Latin a with ring below", 0x1E01, 0x1E00},
    {"Latin d with dot below (Yoruba, transliterations)", 0x1E0D, 0x1E0C},
    {"Latin a with stroke", 0x2C65, 0x023A},
    {"fullwidth Latin a", 0xFF41, 0xFF21},
    {"Latin y with diaeresis stays, as the Latin table says", 0x00FF, 0x00FF},
    {"Latin sharp s stays, as the Latin table says", 0x00DF, 0x00DF},
    {"Latin dotless i stays, as the Latin table says", 0x0131, 0x0131},
    {"Latin long s stays, as the Latin table says", 0x017F, 0x017F},
    {"Hebrew alef", 0x05D0, 0x05D0},
    {"Arabic alef", 0x0627, 0x0627},
    {"Devanagari a", 0x0905, 0x0905},
    {"Hiragana a", 0x3042, 0x3042},
    {"CJK one", 0x4E00, 0x4E00},
    {"Hangul ga", 0xAC00, 0xAC00},
    {"emoji", 0x1F600, 0x1F600},
    {"last code point", 0x10FFFF, 0x10FFFF},
    {"beyond Unicode", 0x1FFFFF, 0x1FFFFF},
};

TEST(ToUpper, MapsLettersBeyondTheLatinTableByUnicode)
{
    for (const ScriptUpperCase& c : scriptCases)
        EXPECT_EQ(static_cast<uint32_t>(text::toUpper(c.input)), static_cast<uint32_t>(c.expected))
            << c.script << std::hex << " U+" << static_cast<uint32_t>(c.input);
}

TEST(ToUpper, ConvertsWholeStringsCodepointByCodepoint)
{
    EXPECT_EQ(text::toUpper(U""), U"");
    // One code point in gives one out, so the length never changes: sharp s stays as it is and
    // does not become two letters.
    EXPECT_EQ(text::toUpper(U"h\u00E9llo w\u1EE1rld \u00DF1!"), U"H\u00C9LLO W\u1EE0RLD \u00DF1!");
    EXPECT_EQ(text::toUpper(U"\u0416\u0435\u043D\u044F \u0410\u043B\u0451\u043D\u0430"),
              U"\u0416\u0415\u041D\u042F \u0410\u041B\u0401\u041D\u0410");   // Женя Алёна
    EXPECT_EQ(text::toUpper(U"\u03A3\u03C9\u03BA\u03C1\u03AC\u03C4\u03B7\u03C2"),
              U"\u03A3\u03A9\u039A\u03A1\u0386\u03A4\u0397\u03A3");   // Σωκράτης
    EXPECT_EQ(text::toUpper(U"\u0398\u03AD\u03BA\u03BB\u03B1 \u0142ukasz \u01CEmbar"),
              U"\u0398\u0388\u039A\u039B\u0391 \u0141UKASZ \u01CDMBAR");
    EXPECT_EQ(text::toUpper(U"Ioni\u021B\u0103 \u0218tefan"), U"IONI\u021A\u0102 \u0218TEFAN");   // Ioniță Ștefan
}

// Every code point of every run maps by the run's offset, every code point a
// stride-2 run skips stays, and the runs are ascending and disjoint, as the
// binary search needs.
TEST(UpperCaseRuns, LooksUpEveryRunMember)
{
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_GT(text::upperCaseRunCount, 0);
    for (int i = 0; i < text::upperCaseRunCount; ++i) {
        const text::UpperCaseRun& run = text::upperCaseRuns[i];
        // Must stop the test on failure, since the stride is the divisor in the membership check
        // below.
        ASSERT_TRUE(run.stride == 1 || run.stride == 2) << "run " << i;
        ASSERT_LE(run.first, run.last) << "run " << i;
        EXPECT_NE(run.delta, 0) << "run " << i;
        if (i > 0) {
            // Starting above the previous run's last code point gives both ascending order and no
            // overlap.
            EXPECT_GT(run.first, text::upperCaseRuns[i - 1].last) << "run " << i;
        }
        for (uint32_t c = run.first; c <= run.last; ++c) {
            // In a run starting at U+0461 with stride 2 and delta -1, U+0463 is 2 from the start
            // and becomes U+0462, while U+0462 is 1 from the start and stays.
            const bool member = (c - run.first) % run.stride == 0;
            // Added in signed 64 bits because the delta can be negative while the code point is
            // unsigned.
            const uint32_t expected = member ? static_cast<uint32_t>(static_cast<int64_t>(c) + run.delta) : c;
            EXPECT_EQ(static_cast<uint32_t>(text::unicodeUpperCase(c)), expected) << std::hex << "U+" << c;
            // toUpper must give the same answer, which shows that the Latin table does not claim
            // any code point within a run.
            EXPECT_EQ(static_cast<uint32_t>(text::toUpper(c)), expected) << std::hex << "U+" << c;
        }
        // When the previous run ends right before this one, the code point below belongs to that
        // run and was checked there; only a real gap must map to itself.
        const bool followsRun = i > 0 && text::upperCaseRuns[i - 1].last + 1 == run.first;
        if (!followsRun) {
            EXPECT_EQ(static_cast<uint32_t>(text::unicodeUpperCase(run.first - 1)), run.first - 1) << "run " << i;
        }
    }
}

// The Latin table decides all of Basic Latin, Latin-1, Latin Extended-A, the
// Vietnamese horn letters and U+1EA0..U+1EF9; the generated runs never reach into them.
TEST(UpperCaseRuns, LeaveTheLatinTableItsRanges)
{
    // Even U+0061 comes back unchanged here, though toUpper makes it U+0041. A caller that needs
    // Latin letters raised must therefore use toUpper.
    for (uint32_t c = 0; c <= 0x017F; ++c)
        EXPECT_EQ(static_cast<uint32_t>(text::unicodeUpperCase(c)), c) << std::hex << "U+" << c;
    for (uint32_t c : {0x01A0u, 0x01A1u, 0x01AFu, 0x01B0u})
        EXPECT_EQ(static_cast<uint32_t>(text::unicodeUpperCase(c)), c) << std::hex << "U+" << c;
    // The range stops at U+1EF9: the pair U+1EFA and U+1EFB above it is left to the runs.
    for (uint32_t c = 0x1EA0; c <= 0x1EF9; ++c)
        EXPECT_EQ(static_cast<uint32_t>(text::unicodeUpperCase(c)), c) << std::hex << "U+" << c;
}

// A capital is never upper-cased again: applying toUpper twice gives what
// once gives, for every code point and a little beyond.
TEST(ToUpper, IsIdempotentOnEveryCodepoint)
{
    int failures = 0;
    // Stops after ten failures, so a broken table does not flood the output. The bound takes in
    // one value past the last code point, U+10FFFF.
    for (uint32_t c = 0; c <= 0x110000 && failures < 10; ++c) {
        const char32_t upper = text::toUpper(static_cast<char32_t>(c));
        // For example U+01C5 gives U+01C4, which must then give itself.
        if (text::toUpper(upper) != upper) {
            ADD_FAILURE() << std::hex << "U+" << c << " -> U+" << static_cast<uint32_t>(upper);
            ++failures;
        }
    }
}

} // namespace

namespace {

struct EncodeCase {
    std::u32string text;
    std::string utf8;
};

// One row holds the edges where the length changes: U+07FF is the last with two bytes (DF BF),
// U+0800 the first with three (E0 A0 80), U+10000 the first with four. Each value that is no
// scalar becomes EF BF BD, which is U+FFFD.
const EncodeCase encodeCases[] = {
    {U"", ""},
    {U"ANNA", "ANNA"},
    {U"Łukasz Dvořák", "\xC5\x81ukasz Dvo\xC5\x99\xC3\xA1k"},
    {U"Женя", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F"},
    {U"王小明", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"},
    {U"😀", "\xF0\x9F\x98\x80"},
    {std::u32string{0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}, "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    // No Unicode scalar: a surrogate and a value past U+10FFFF.
    {std::u32string{U'A', 0xD800, 0x110000}, "A\xEF\xBF\xBD\xEF\xBF\xBD"},
};

class EncodeUtf8 : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeUtf8, GivesTheBytesAndDecodesBack)
{
    EXPECT_EQ(text::encodeUtf8(GetParam().text), GetParam().utf8);
    // A replaced value cannot be decoded back, and U+D800 is the only sign by which such a row is
    // recognised, so a new row of that kind must contain it. Other rows need composed letters and
    // no byte-order mark, because decodeUtf8 joins marks and drops U+FEFF.
    if (GetParam().text.find(0xD800) == std::u32string::npos) {
        EXPECT_EQ(text::decodeUtf8(GetParam().utf8), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodeUtf8, ::testing::ValuesIn(encodeCases));

} // namespace
