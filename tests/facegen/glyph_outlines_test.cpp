/*
 * Opens fonts from bytes in memory and checks what the reader gets out of them, or why it turns
 * them away. The DejaVu Sans tests share a fixture that reads the installed font anew for each
 * test, then compare metrics, contours and advances with fixed values. A tiny font built in memory
 * pins down implied points to the exact half unit. The last part is a table of byte generators,
 * each run through the same open call and matched against a piece of the error text.
 */
#include "facegen/font/glyph_outlines.h"

#include "facegen/outline/shape_cleanup.h"
#include "tests/facegen/test_fonts.h"
#include "tests/facegen/tiny_truetype.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <functional>
#include <memory>

using namespace facegen;
using facegen_test::dejaVuSansPath;
using facegen_test::readFile;

namespace {

using FontPtr = std::unique_ptr<OpenedFont>;

FontPtr open(const std::vector<unsigned char>& bytes, std::string& error)
{
    return OpenedFont::open(bytes.data(), bytes.size(), error);
}

class DejaVuSans : public testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, so the tests may dereference font
    // without checking it.
    void SetUp() override
    {
        bytes = readFile(dejaVuSansPath());
        ASSERT_FALSE(bytes.empty()) << "install fonts-dejavu-core (scripts/install-deps.sh)";
        std::string error;
        font = open(bytes, error);
        ASSERT_TRUE(font) << error;
    }
    // Declared before font, so it is destroyed after it: the bytes outlive the opened font
    // whatever the font keeps of them.
    std::vector<unsigned char> bytes;
    FontPtr font;
};

TEST_F(DejaVuSans, OpensWithItsMetricsAndName)
{
    EXPECT_EQ(unitsPerEm(*font), 2048);
    EXPECT_EQ(faceDisplayName(*font), "DejaVu Sans Book");
}

struct GlyphCase {
    char32_t codepoint;
    std::size_t contours;
    // True when at least one edge is not a line; a single curved edge anywhere in the glyph is
    // enough.
    bool curves;
};

// Contour counts as the font draws them; the accented letter is a composite
// of two glyphs and comes out as one outline.
const GlyphCase glyphCases[] = {
    {U'H', 1, false}, {U'O', 2, true}, {U'B', 3, true}, {U'i', 2, false}, {U'\u00E9', 3, true}, {U'%', 5, true},
};

TEST_F(DejaVuSans, ReadsClosedOutlinesInFontUnits)
{
    for (const GlyphCase& k : glyphCases) {
        GlyphOutline glyph;
        std::string error;
        ASSERT_EQ(readGlyphOutline(*font, k.codepoint, glyph, error), GlyphReadResult::read) << error;
        EXPECT_EQ(glyph.shape.contours.size(), k.contours) << uint32_t(k.codepoint);
        EXPECT_GT(glyph.advance, 500) << uint32_t(k.codepoint);
        bool curves = false;
        for (const Contour& c : glyph.shape.contours) {
            ASSERT_FALSE(c.edges.empty());
            // Compared exactly, not within a tolerance: the last edge must end on the very point
            // where the first starts, or the contour would be left open.
            EXPECT_EQ(startPoint(c.edges.front()).x, endPoint(c.edges.back()).x);
            EXPECT_EQ(startPoint(c.edges.front()).y, endPoint(c.edges.back()).y);
            for (const EdgeSegment& e : c.edges) curves |= e.kind != EdgeKind::line;
        }
        EXPECT_EQ(curves, k.curves) << uint32_t(k.codepoint);
        Vec2 low, high;
        ASSERT_TRUE(outlineBounds(glyph.shape, low, high));
        EXPECT_GE(low.y, -600);  // font units: a glyph of a 2048-unit em
        EXPECT_LE(high.y, 2400);
    }
}

// Keeps two outcomes apart: a space is read successfully with an advance and an empty shape, while
// a character the font does not map gives its own result, not an empty glyph.
TEST_F(DejaVuSans, SpaceHasNoContoursAndAMissingCharacterIsMissing)
{
    GlyphOutline glyph;
    std::string error;
    ASSERT_EQ(readGlyphOutline(*font, U' ', glyph, error), GlyphReadResult::read);
    EXPECT_TRUE(glyph.shape.contours.empty());
    EXPECT_EQ(glyph.advance, 651);
    EXPECT_EQ(readGlyphOutline(*font, U'\U0010FFFD', glyph, error), GlyphReadResult::missing);
}

// Two control points in a row imply an on-curve point halfway between them,
// which lies on a half unit when their coordinates sum to an odd number.
TEST(OutlineReading, ImpliedPointsLieExactlyHalfway)
{
    using facegen_test::FontPoint;
    // The two control points (101, 0) and (201, 101) imply the point ((101 + 201) / 2, (0 + 101) /
    // 2) = (151, 50.5). It ends the first quadratic and starts the second, whose control point is
    // (201, 101). Rounding to whole units would lose the .5.
    const std::vector<unsigned char> bytes = facegen_test::tinyTrueType(
        {{{0, 0}, {101, 0, true}, {201, 101, true}, {200, 300}, {0, 300}}});
    std::string error;
    const FontPtr font = open(bytes, error);
    ASSERT_TRUE(font) << error;
    GlyphOutline glyph;
    ASSERT_EQ(readGlyphOutline(*font, U'A', glyph, error), GlyphReadResult::read) << error;
    ASSERT_EQ(glyph.shape.contours.size(), 1u);
    const std::vector<EdgeSegment>& edges = glyph.shape.contours[0].edges;
    ASSERT_GE(edges.size(), 2u);
    EXPECT_EQ(edges[0].kind, EdgeKind::quadratic);
    EXPECT_EQ(endPoint(edges[0]).x, 151);
    EXPECT_EQ(endPoint(edges[0]).y, 50.5);
    EXPECT_EQ(edges[1].points[1].x, 201);
    EXPECT_EQ(edges[1].points[1].y, 101);
}

// --- Font files that must be refused -------------------------------------

std::vector<unsigned char> bytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A font of bitmaps only (BDF, which FreeType reads).
std::vector<unsigned char> bitmapFont()
{
    return bytesOf("STARTFONT 2.1\nFONT -misc-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                   "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
                   "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\n"
                   "DWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\nENDFONT\n");
}

// A TrueType collection header that lists no fonts.
std::vector<unsigned char> emptyCollection()
{
    // Four bytes of tag, four of version 1.0, then a font count of zero.
    return {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
}

std::uint32_t readBigEndian32(const std::vector<unsigned char>& b, std::size_t at)
{
    // Each byte is widened to unsigned before its shift; a plain int would overflow for a top byte
    // of 0x80 or more. The caller must leave four bytes from the offset on.
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// DejaVu Sans with its 'head' table's units per em replaced.
std::vector<unsigned char> withUnitsPerEm(std::uint16_t units)
{
    std::vector<unsigned char> b = readFile(dejaVuSansPath());
    // The table count is the 16-bit big-endian number at byte 4. Records of 16 bytes follow the
    // 12-byte header, each with its tag first and its table's file offset at byte 8.
    const std::size_t tables = std::size_t(b[4]) << 8 | b[5];
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (std::memcmp(&b[record], "head", 4) != 0) continue;
        const std::size_t head = readBigEndian32(b, record + 8);
        // Units per em sit at byte 18 of the table, high byte first: 30000 is 0x7530, stored as
        // 0x75, 0x30.
        b[head + 18] = std::uint8_t(units >> 8);
        b[head + 19] = std::uint8_t(units);
    }
    return b;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The top byte is
// taken because the low bits of such a generator repeat after short periods.
std::vector<unsigned char> noise()
{
    std::vector<unsigned char> b(4096);
    std::uint32_t state = 12345;
    for (auto& v : b) {
        state = state * 1664525u + 1013904223u;
        v = std::uint8_t(state >> 24);
    }
    return b;
}

struct RefusalCase {
    const char* what;
    // A function rather than the bytes themselves, so the font is built only when its case runs;
    // the table does not hold the oversized buffer.
    std::function<std::vector<unsigned char>()> bytes;
    const char* reason;  // a part of the error text
};

// Found by gtest through the argument's namespace, so it must stay beside the type; failures then
// show the case's description instead of a dump of the object.
void PrintTo(const RefusalCase& k, std::ostream* out)
{
    *out << k.what;
}


const RefusalCase refusalCases[] = {
    {"empty file", [] { return std::vector<unsigned char>(); }, "empty"},
    {"random bytes", noise, "not a font"},
    {"truncated font", [] { auto b = readFile(dejaVuSansPath()); b.resize(600); return b; }, "not a font"},
    {"bitmap-only font", bitmapFont, "no outlines"},
    {"collection without faces", emptyCollection, "not a font"},
    // FreeType itself refuses a TrueType header outside 16 to 16384 units.
    {"zero units per em", [] { return withUnitsPerEm(0); }, "broken table"},
    {"too few units per em", [] { return withUnitsPerEm(8); }, "broken table"},
    {"too many units per em", [] { return withUnitsPerEm(30000); }, "broken table"},
    {"file over the size limit", [] { return std::vector<unsigned char>(maxFontBytes + 1); }, "larger than 32 MiB"},
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AreRefusedWithAReason)
{
    const RefusalCase& k = GetParam();
    std::string error;
    FontPtr font = open(k.bytes(), error);
    EXPECT_FALSE(font) << k.what;
    // Refusal alone would not tell the cases apart: the oversized file is all zeros and no font
    // either, so only the text shows that the size limit answered.
    EXPECT_NE(error.find(k.reason), std::string::npos) << k.what << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(Table, Refusals, testing::ValuesIn(refusalCases));

} // namespace
