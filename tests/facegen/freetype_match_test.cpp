// A real glyph's field, thresholded at the edge value as the letter shader
// does, against FreeType's own anti-aliased rendering of the same outline at
// the same scale and position. They may differ only next to the outline.

#include "facegen/error_correction.h"
#include "facegen/glyph_field.h"
#include "facegen/outline_font.h"
#include "tests/facegen/test_fonts.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <cmath>

using namespace facegen;

namespace {

// FreeType's coverage of the glyph's box, bottom row first, 0..255.
std::vector<unsigned char> freeTypeCoverage(const std::vector<unsigned char>& fontBytes, char32_t codepoint,
                                            const FieldFrame& frame)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> coverage(std::size_t(frame.width) * std::size_t(frame.height), 0);
    if (FT_Init_FreeType(&library)) return {};
    if (FT_New_Memory_Face(library, fontBytes.data(), FT_Long(fontBytes.size()), 0, &face) == 0 &&
        FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_Outline& outline = face->glyph->outline;
        // Font units to 26.6 pixels of the box, exactly as the field maps them.
        for (int i = 0; i < outline.n_points; ++i) {
            FT_Vector& v = outline.points[i];
            v.x = FT_Pos(std::lround((double(v.x) + frame.translate.x) * frame.scale * 64));
            v.y = FT_Pos(std::lround((double(v.y) + frame.translate.y) * frame.scale * 64));
        }
        std::vector<unsigned char> topDown(coverage.size(), 0);
        FT_Bitmap bitmap;
        FT_Bitmap_Init(&bitmap);
        bitmap.width = unsigned(frame.width);
        bitmap.rows = unsigned(frame.height);
        bitmap.pitch = frame.width;
        bitmap.buffer = topDown.data();
        bitmap.num_grays = 256;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        if (FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0) {
            for (int row = 0; row < frame.height; ++row) {
                for (int col = 0; col < frame.width; ++col) {
                    coverage[std::size_t(row) * std::size_t(frame.width) + std::size_t(col)] =
                        topDown[std::size_t(frame.height - 1 - row) * std::size_t(frame.width) + std::size_t(col)];
                }
            }
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return coverage;
}

class FreeTypeMatch : public testing::TestWithParam<char32_t> {};

TEST_P(FreeTypeMatch, FieldAtTheEdgeValueMatchesFreeTypeAwayFromTheOutline)
{
    const char32_t codepoint = GetParam();
    const std::vector<unsigned char> bytes = facegen_test::readFile(facegen_test::dejaVuSansPath());
    ASSERT_FALSE(bytes.empty()) << "install fonts-dejavu-core (scripts/install-deps.sh)";
    std::string error;
    OutlineFont* font = createOutlineFont(bytes.data(), bytes.size(), error);
    ASSERT_NE(font, nullptr) << error;
    GlyphOutline outline;
    ASSERT_EQ(readGlyphOutline(*font, codepoint, outline, error), GlyphReadResult::read) << error;
    GlyphField glyph;
    ASSERT_TRUE(makeGlyphField(outline.shape, unitsPerEm(*font), FaceScale{}, glyph, error)) << error;
    releaseOutlineFont(font);

    const FieldFrame& frame = glyph.box.frame;
    const std::vector<unsigned char> coverage = freeTypeCoverage(bytes, codepoint, frame);
    ASSERT_EQ(coverage.size(), std::size_t(frame.width) * std::size_t(frame.height));
    const auto at = [&](int col, int row) { return coverage[std::size_t(row) * std::size_t(frame.width) + std::size_t(col)]; };
    int inkTexels = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int col = 0; col < frame.width; ++col) {
            const bool freeTypeInside = at(col, row) >= 128;
            inkTexels += freeTypeInside;
            // Within about a texel of the outline: partly covered here or
            // next to a texel on the other side.
            bool nearOutline = at(col, row) > 8 && at(col, row) < 247;
            for (int dy = -1; dy <= 1 && !nearOutline; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = col + dx, y = row + dy;
                    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
                    if ((at(x, y) >= 128) != freeTypeInside) nearOutline = true;
                }
            }
            if (nearOutline) continue;
            const unsigned char* t = &glyph.rgba[(std::size_t(row) * std::size_t(frame.width) + std::size_t(col)) * 4];
            const float m = median3(t[0], t[1], t[2]);
            EXPECT_EQ(m >= 128, freeTypeInside) << "U+" << std::hex << uint32_t(codepoint) << std::dec << " texel "
                                                 << col << ", " << row;
            EXPECT_EQ(t[3] >= 128, freeTypeInside) << "alpha, texel " << col << ", " << row;
        }
    }
    EXPECT_GT(inkTexels, 40);
}

INSTANTIATE_TEST_SUITE_P(DejaVuSans, FreeTypeMatch,
                         testing::Values(U'g', U'&', U'R', U'@', U'8', U'\u00DF', U'\u00E9', U'\u20AC', U'%', U'w'));

} // namespace
