/*
 * Feeds byte strings to namesOfFile and compares the names that come out, one per line that is not
 * blank. The cases go through the steps a file's bytes take: the mark picks the encoding, the text
 * is decoded with bad sequences dropped, then lines are split, trimmed and cut to the longest
 * length. Two further tests look at the choice of encoding alone and at a file close to the size
 * limit.
 */
#include "names_file/names_file_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namesfile::namesOfFile;

/// UTF-16 bytes of `text` (ASCII and Latin-1 only, plus the pairs given as units) with a mark.
std::string utf16(const std::u16string& text, bool littleEndian)
{
    std::string bytes = littleEndian ? std::string("\xFF\xFE", 2) : std::string("\xFE\xFF", 2);
    // Each unit is split into two bytes whose order follows the mark: 0x00FC becomes FC 00 in
    // little-endian and 00 FC in big-endian. Surrogates pass through as they are, so a lone one
    // can be written too.
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

struct ParseCase {
    const char* what;                   ///< description
    std::string bytes;                  ///< the file's bytes
    std::vector<std::u32string> names;  ///< names expected, in order
};

class NamesFileFormat : public testing::TestWithParam<ParseCase> {};

TEST_P(NamesFileFormat, GivesTheNamesOfEachLine)
{
    EXPECT_EQ(namesOfFile(GetParam().bytes), GetParam().names) << GetParam().what;
}

const std::u32string longName(namesfile::longestName, U'A');

// Some literals are split in two because a hex escape takes in each hex digit that follows:
// "\x8ABEN" would swallow the B and the E. The bytes C0 8A are an overlong form of 0A, hence the
// split into two names, while E2 82 lacks its third byte and must not take the line feed with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesFileFormat,
    testing::Values(
        ParseCase{"LF", "ANNA\nBEN\n", {U"ANNA", U"BEN"}},
        ParseCase{"CR LF and no last line end", "ANNA\r\nBEN", {U"ANNA", U"BEN"}},
        ParseCase{"spaces inside stay, ends trimmed", "  Anna Maria \t\r\n\tBen  ", {U"Anna Maria", U"Ben"}},
        ParseCase{"bar and comma belong to the name", "A|B\nSmith, John\n", {U"A|B", U"Smith, John"}},
        ParseCase{"empty and blank lines skipped", "\n\n  \r\nANNA\n\t\n", {U"ANNA"}},
        ParseCase{"UTF-8 with a mark", "\xEF\xBB\xBFZ\xC3\xBCrich\n", {U"Z\u00FCrich"}},
        ParseCase{"UTF-8 no-break spaces trimmed", "\xC2\xA0" "ANNA\xE3\x80\x80\n", {U"ANNA"}},
        ParseCase{"invalid UTF-8 skipped as in the text", "AN\xFFNA\nB\x80" "EN\n", {U"ANNA", U"BEN"}},
        ParseCase{"a truncated sequence ends only its line", "ANNA\xE2\x82\nBEN", {U"ANNA", U"BEN"}},
        ParseCase{"an overlong line feed splits as in the text", "ANNA\xC0\x8A" "BEN\n", {U"ANNA", U"BEN"}},
        ParseCase{"UTF-16 little-endian", utf16(u"Z\u00FCrich\r\nBen\r\n", true), {U"Z\u00FCrich", U"Ben"}},
        ParseCase{"UTF-16 big-endian", utf16(u"Z\u00FCrich\nBen", false), {U"Z\u00FCrich", U"Ben"}},
        ParseCase{"UTF-16 surrogate pair", utf16(u"A\U0001F600B\n", true), {U"A\U0001F600B"}},
        ParseCase{"UTF-16 lone surrogate skipped", utf16(std::u16string{u'A', char16_t(0xD800), u'B'}, true), {U"AB"}},
        ParseCase{"UTF-16 odd last byte dropped", utf16(u"AB", true) + "C", {U"AB"}},
        ParseCase{"only a mark", "\xFF\xFE", {}},
        ParseCase{"empty file", "", {}},
        ParseCase{"a long line is cut", std::string(namesfile::longestName + 40, 'A') + "\nB", {longName, U"B"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(NamesFileFormat, EncodingFollowsTheMark)
{
    EXPECT_EQ(namesfile::detectEncoding("\xFF\xFE" "A"), namesfile::TextEncoding::Utf16Le);
    EXPECT_EQ(namesfile::detectEncoding("\xFE\xFF" "A"), namesfile::TextEncoding::Utf16Be);
    EXPECT_EQ(namesfile::detectEncoding("\xEF\xBB\xBF" "A"), namesfile::TextEncoding::Utf8);
    // Half a UTF-16 mark is no mark, so a lone FF falls back to UTF-8.
    EXPECT_EQ(namesfile::detectEncoding("\xFF"), namesfile::TextEncoding::Utf8);
}

TEST(NamesFileFormat, AMegabyteOfNamesIsReadWhole)
{
    std::string bytes;
    int written = 0;
    // A line is "Name ", the number and a line feed. The margin of 16 bytes leaves room for ten
    // digits, so the last line added cannot take the text past the limit.
    while (bytes.size() + 16 < namesfile::largestFileBytes) {
        bytes += "Name " + std::to_string(written) + "\n";
        ++written;
    }
    const std::vector<std::u32string> names = namesOfFile(bytes);
    ASSERT_EQ(names.size(), static_cast<size_t>(written));
    const std::string last = "Name " + std::to_string(written - 1);
    // Widening char by char gives the right text here because the name is plain ASCII.
    EXPECT_EQ(names.back(), std::u32string(last.begin(), last.end()));
}

} // namespace
