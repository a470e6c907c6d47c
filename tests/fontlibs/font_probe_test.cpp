// FreeType and HarfBuzz as this build links them, through lettora-font-probe:
// both libraries read the same face from the same bytes (units per em, glyph
// count, character map, advances), outlines are there for TrueType and CFF
// alike, GPOS kerning moves glyphs when shaping, and a damaged file or one past
// the module's size cap is refused.

#include "facegen/font/font_limits.h"
#include "run_process.h"
#include "tests/support/debian_fonts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// A probe output line split at spaces.
using Words = std::vector<std::string>;

// Splits at any run of white space and drops blank lines, so callers may read the first word of a
// line without checking that there is one.
std::vector<Words> probeLines(const std::string& output)
{
    std::vector<Words> lines;
    for (const std::string& line : hosttest::splitLines(output)) {
        std::istringstream in(line);
        Words words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (!words.empty())
            lines.push_back(words);
    }
    return lines;
}

/// The word after `key` in a line, or empty.
std::string valueAfter(const Words& words, const std::string& key, size_t offset = 1)
{
    // The offset picks one of several values after a key: in "glyph 36 36", offsets 1 and 2 give
    // the two numbers. The bound keeps key plus offset inside the line.
    for (size_t i = 0; i + offset < words.size(); ++i)
        if (words[i] == key)
            return words[i + offset];
    // An empty result makes std::stol and std::stoi throw, so a missing number fails the test
    // instead of reading as zero.
    return "";
}

class FontProbeTest : public ::testing::TestWithParam<testfonts::DebianFont> {};

TEST_P(FontProbeTest, FreeTypeAndHarfBuzzReadTheSameFace)
{
    const testfonts::DebianFont& font = GetParam();
    ASSERT_TRUE(fs::exists(font.path)) << font.path << " is missing: run scripts/install-deps.sh";
    const hosttest::ProcessResult probe = hosttest::runProcess({LETTORA_FONT_PROBE_PATH, font.path});
    ASSERT_EQ(probe.exitCode, 0) << probe.out << probe.err;

    int characters = 0;
    int kerningLines = 0;
    for (const Words& line : probeLines(probe.out)) {
        // Adds the parsed line to every failure reported in this round of the loop.
        SCOPED_TRACE(testing::PrintToString(line));
        const std::string& key = line[0];
        if (key == "face") {
            ASSERT_EQ(line.size(), 3u);
            EXPECT_EQ(line[2], font.format);
        } else if (key == "units_per_em" || key == "glyph_count") {
            ASSERT_EQ(line.size(), 3u);
            EXPECT_EQ(line[1], line[2]) << "FreeType and HarfBuzz disagree";
            // Two zeros would agree with each other, so agreement alone is not enough.
            EXPECT_GT(std::stol(line[1]), 0);
        } else if (key == "char") {
            ++characters;
            EXPECT_EQ(valueAfter(line, "glyph", 1), valueAfter(line, "glyph", 2)) << "character maps disagree";
            // Glyph 0 is the font's "missing glyph" entry, which both libraries could agree on for
            // an unmapped character.
            EXPECT_NE(valueAfter(line, "glyph", 1), "0") << "the font has no glyph for it";
            EXPECT_EQ(valueAfter(line, "advance", 1), valueAfter(line, "advance", 2)) << "advances disagree";
            EXPECT_GT(std::stoi(valueAfter(line, "contours")), 0) << "no outline was read";
        } else if (key == "kerning") {
            ++kerningLines;
            const long nominal = std::stol(valueAfter(line, "nominal"));
            const long shaped = std::stol(valueAfter(line, "shaped"));
            // Kerning draws these letters together, so the shaped width must be below the plain
            // sum of advances. A font without such kerning must give exactly that sum.
            if (font.kernsAVATo)
                EXPECT_LT(shaped, nominal) << "shaping applied no kerning";
            else
                EXPECT_EQ(shaped, nominal);
        }
    }
    // The loop checks only lines that are there; these counts keep output without character or
    // kerning lines from passing.
    EXPECT_GT(characters, 0) << probe.out;
    EXPECT_EQ(kerningLines, 1) << probe.out;
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, FontProbeTest, ::testing::ValuesIn(testfonts::debianFonts()));

TEST(FontProbe, RefusesATruncatedFont)
{
    const std::string& source = testfonts::debianFonts().front().path;
    ASSERT_TRUE(fs::exists(source)) << source << " is missing: run scripts/install-deps.sh";
    // The process id keeps test processes running at the same time from writing to each other's
    // file.
    const fs::path truncated = fs::path(FONT_PROBE_TEST_WORK_DIR) / ("truncated-" + std::to_string(getpid()) + ".ttf");
    {
        std::ifstream in(source, std::ios::binary);
        std::vector<char> head(4096);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Writes only the bytes really read. The temporary stream is destroyed at the end of this
        // statement, so the file is flushed and closed before the probe opens it.
        std::ofstream(truncated, std::ios::binary).write(head.data(), in.gcount());
    }
    const hosttest::ProcessResult probe = hosttest::runProcess({LETTORA_FONT_PROBE_PATH, truncated.string()});
    // Removed before the checks, so a failed expectation leaves no file behind.
    fs::remove(truncated);
    EXPECT_EQ(probe.exitCode, 1) << probe.out << probe.err;
    const std::vector<Words> lines = probeLines(probe.out);
    // Taking the last element of an empty vector is undefined, so the test must end here if the
    // probe printed nothing.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()[0], "error") << probe.out;
}

/// A real font padded with zeros to a size around the module's cap: the tables
/// stay where they are, so only the size decides whether the probe reads it.
struct PaddedCase {
    const char* what;
    std::uintmax_t bytes;  ///< the padded file's size
    int exitCode;          ///< what the probe must end with
};

const PaddedCase paddedCases[] = {
    {"exactly the cap", facegen::maxFontBytes, 0},
    {"one byte past the cap", facegen::maxFontBytes + 1, 1},
};

TEST(FontProbe, ReadsFontsUpToTheModulesCapAndNoLarger)
{
    // The probe stands for the module in the tests: it must open what the module
    // opens, not a file the module would refuse.
    const std::string& source = testfonts::debianFonts().front().path;
    ASSERT_TRUE(fs::exists(source)) << source << " is missing: run scripts/install-deps.sh";
    for (const PaddedCase& padded : paddedCases) {
        SCOPED_TRACE(padded.what);
        const fs::path file = fs::path(FONT_PROBE_TEST_WORK_DIR) / ("padded-" + std::to_string(getpid()) + ".ttf");
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        fs::resize_file(file, padded.bytes);
        const hosttest::ProcessResult probe = hosttest::runProcess({LETTORA_FONT_PROBE_PATH, file.string()});
        fs::remove(file);
        EXPECT_EQ(probe.exitCode, padded.exitCode) << probe.out << probe.err;
        const std::vector<Words> lines = probeLines(probe.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()[0] == "error", padded.exitCode != 0) << probe.out;
    }
}

} // namespace
