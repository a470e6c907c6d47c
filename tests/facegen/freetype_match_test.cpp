// A real glyph's field, thresholded at the edge value as the letter shader
// does, against FreeType's own anti-aliased rendering of the same outline at
// the same scale and position. They may differ only next to the outline.

#include "facegen/field/error_correction.h"
#include "facegen/field/glyph_field.h"
#include "facegen/font/glyph_outlines.h"
#include "tests/facegen/freetype_coverage.h"
#include "tests/facegen/test_fonts.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

using namespace facegen;

namespace {

struct MatchCase {
    const char* font;      // path of a font from a Debian package
    char32_t codepoint;
};

void PrintTo(const MatchCase& k, std::ostream* out)
{
    *out << k.font << " U+" << std::hex << std::uint32_t(k.codepoint);
}

constexpr const char* dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Cubic (CFF) outlines.
constexpr const char* cantarell = "/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf";
// A variable font (its default instance), drawn with overlapping contours.
constexpr const char* inter = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";

const MatchCase matchCases[] = {
    {dejaVu, U'g'}, {dejaVu, U'&'}, {dejaVu, U'R'}, {dejaVu, U'@'}, {dejaVu, U'8'}, {dejaVu, U'\u00DF'},
    {dejaVu, U'\u00E9'}, {dejaVu, U'\u20AC'}, {dejaVu, U'%'}, {dejaVu, U'w'},
    {cantarell, U'a'}, {cantarell, U'&'}, {cantarell, U'Q'}, {cantarell, U'@'}, {cantarell, U'$'},
    {inter, U'A'}, {inter, U'B'}, {inter, U'$'}, {inter, U'Q'}, {inter, U'g'}, {inter, U'\u20AC'}, {inter, U'\u1EA0'},
};

// The glyph's field and the font bytes it came from.
struct MadeGlyph {
    std::vector<unsigned char> bytes;
    GlyphField glyph;
};

bool makeGlyph(const MatchCase& k, MadeGlyph& made, std::string& error)
{
    made.bytes = facegen_test::readFile(k.font);
    if (made.bytes.empty()) {
        error = std::string("cannot read ") + k.font + " (scripts/install-deps.sh installs it)";
        return false;
    }
    const std::unique_ptr<OpenedFont> font = OpenedFont::open(made.bytes.data(), made.bytes.size(), error);
    if (!font) return false;
    GlyphOutline outline;
    const bool ok = readGlyphOutline(*font, k.codepoint, outline, error) == GlyphReadResult::read &&
                    makeGlyphField(outline.shape, unitsPerEm(*font), FaceScale{}, made.glyph, error);
    return ok;
}

class FreeTypeMatch : public testing::TestWithParam<MatchCase> {};

// Texel by texel: the median and alpha at each texel centre are on
// FreeType's side of the outline wherever the texel is not next to it.
TEST_P(FreeTypeMatch, TexelsMatchFreeTypeAwayFromTheOutline)
{
    MadeGlyph made;
    std::string error;
    ASSERT_TRUE(makeGlyph(GetParam(), made, error)) << error;
    const FieldFrame& frame = made.glyph.box.frame;
    const std::vector<unsigned char> coverage = facegen_test::freeTypeCoverage(made.bytes, GetParam().codepoint, frame, 1);
    ASSERT_EQ(coverage.size(), std::size_t(frame.width) * std::size_t(frame.height));
    int inkTexels = 0;
    for (const std::string& wrong : facegen_test::texelsOffFreeType(made.glyph.rgba, frame, coverage, inkTexels))
        ADD_FAILURE() << wrong;
    EXPECT_GT(inkTexels, 40);
}

// Magnified eight times with bilinear samples and the median, as the letter
// shader draws it, the glyph matches FreeType's rendering at that size
// everywhere more than half a texel from the outline: no specks, notches or
// lost corners.
TEST_P(FreeTypeMatch, MagnifiedGlyphMatchesFreeTypeAwayFromTheOutline)
{
    constexpr int zoom = 8;
    MadeGlyph made;
    std::string error;
    ASSERT_TRUE(makeGlyph(GetParam(), made, error)) << error;
    const FieldFrame& frame = made.glyph.box.frame;
    const std::vector<unsigned char> coverage =
        facegen_test::freeTypeCoverage(made.bytes, GetParam().codepoint, frame, zoom);
    ASSERT_EQ(coverage.size(), std::size_t(frame.width) * std::size_t(frame.height) * zoom * zoom);
    const std::vector<std::string> wrong = facegen_test::magnifiedOffFreeType(made.glyph.rgba, frame, coverage, zoom);
    for (std::size_t i = 0; i < wrong.size() && i < 5; ++i)
        ADD_FAILURE() << wrong[i];
    EXPECT_EQ(wrong.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FreeTypeMatch, testing::ValuesIn(matchCases));

} // namespace
