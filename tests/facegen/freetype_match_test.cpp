// A real glyph's field, thresholded at the edge value as the letter shader
// does, against FreeType's own anti-aliased rendering of the same outline at
// the same scale and position. They may differ only next to the outline.

#include "facegen/field/error_correction.h"
#include "facegen/field/glyph_field.h"
#include "facegen/font/glyph_outlines.h"
#include "tests/facegen/test_fonts.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

using namespace facegen;

namespace {

// FreeType's coverage of the glyph's box magnified `zoom` times, bottom row
// first, 0..255.
std::vector<unsigned char> freeTypeCoverage(const std::vector<unsigned char>& fontBytes, char32_t codepoint,
                                            const FieldFrame& frame, int zoom)
{
    const int width = frame.width * zoom, height = frame.height * zoom;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> coverage(std::size_t(width) * std::size_t(height), 0);
    if (FT_Init_FreeType(&library)) return {};
    if (FT_New_Memory_Face(library, fontBytes.data(), FT_Long(fontBytes.size()), 0, &face) == 0 &&
        FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_Outline& outline = face->glyph->outline;
        // Font units to 26.6 pixels of the box, exactly as the field maps them.
        for (int i = 0; i < outline.n_points; ++i) {
            FT_Vector& v = outline.points[i];
            v.x = FT_Pos(std::lround((double(v.x) + frame.translate.x) * frame.scale * zoom * 64));
            v.y = FT_Pos(std::lround((double(v.y) + frame.translate.y) * frame.scale * zoom * 64));
        }
        std::vector<unsigned char> topDown(coverage.size(), 0);
        FT_Bitmap bitmap;
        FT_Bitmap_Init(&bitmap);
        bitmap.width = unsigned(width);
        bitmap.rows = unsigned(height);
        bitmap.pitch = width;
        bitmap.buffer = topDown.data();
        bitmap.num_grays = 256;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        if (FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0) {
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < width; ++col) {
                    coverage[std::size_t(row) * std::size_t(width) + std::size_t(col)] =
                        topDown[std::size_t(height - 1 - row) * std::size_t(width) + std::size_t(col)];
                }
            }
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return coverage;
}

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

// True when every pixel within `radius` of (x, y) in the coverage image lies
// on the same side as (x, y) itself and is fully in or out.
bool clearOfOutline(const std::vector<unsigned char>& coverage, int width, int height, int x, int y, int radius)
{
    const bool inside = coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= 128;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const unsigned char v = coverage[std::size_t(ny) * std::size_t(width) + std::size_t(nx)];
            if (v != (inside ? 255 : 0)) return false;
        }
    }
    return true;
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
    const std::vector<unsigned char> coverage = freeTypeCoverage(made.bytes, GetParam().codepoint, frame, 1);
    ASSERT_EQ(coverage.size(), std::size_t(frame.width) * std::size_t(frame.height));
    int inkTexels = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int col = 0; col < frame.width; ++col) {
            const bool freeTypeInside = coverage[std::size_t(row) * std::size_t(frame.width) + std::size_t(col)] >= 128;
            inkTexels += freeTypeInside;
            if (!clearOfOutline(coverage, frame.width, frame.height, col, row, 1)) continue;
            const unsigned char* t = &made.glyph.rgba[(std::size_t(row) * std::size_t(frame.width) + std::size_t(col)) * 4];
            EXPECT_EQ(median3(t[0], t[1], t[2]) >= 128, freeTypeInside) << "texel " << col << ", " << row;
            EXPECT_EQ(t[3] >= 128, freeTypeInside) << "alpha, texel " << col << ", " << row;
        }
    }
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
    const int width = frame.width * zoom, height = frame.height * zoom;
    const std::vector<unsigned char> coverage = freeTypeCoverage(made.bytes, GetParam().codepoint, frame, zoom);
    ASSERT_EQ(coverage.size(), std::size_t(width) * std::size_t(height));
    const auto channel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, frame.width - 1);
        y = std::clamp(y, 0, frame.height - 1);
        return made.glyph.rgba[(std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 4 + std::size_t(c)] / 255.0f;
    };
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!clearOfOutline(coverage, width, height, x, y, zoom / 2)) continue;
            const float u = (x + 0.5f) / zoom - 0.5f, v = (y + 0.5f) / zoom - 0.5f;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const float fx = u - float(x0), fy = v - float(y0);
            float rgb[3];
            for (int c = 0; c < 3; ++c) {
                const float bottom = channel(x0, y0, c) * (1 - fx) + channel(x0 + 1, y0, c) * fx;
                const float top = channel(x0, y0 + 1, c) * (1 - fx) + channel(x0 + 1, y0 + 1, c) * fx;
                rgb[c] = bottom * (1 - fy) + top * fy;
            }
            const bool drawn = median3(rgb[0], rgb[1], rgb[2]) >= 0.5f;
            const bool freeTypeInside = coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= 128;
            if (drawn != freeTypeInside && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " (texel " << u << ", " << v << ") drawn " << drawn;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FreeTypeMatch, testing::ValuesIn(matchCases));

} // namespace
