// The run-time fields must read back like the embedded atlases: same byte for
// the same distance, texel centres at half-texel offsets, the outline exactly
// one margin in from the box's lower-left corner, rows counted from the
// bottom. A flat-ended mark (the hyphen, the underscore) is a rectangle, so
// beside its left end, halfway up, the embedded alpha is known exactly.

#include "facegen/field/distance_field.h"
#include "facegen/field/edge_coloring.h"
#include "facegen/field/field_encoding.h"
#include "facegen/field/glyph_box.h"
#include "facegen/outline/shape_cleanup.h"
#include "text/atlas_png.h"
#include "fonts/font_catalogue.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace facegen;

namespace {

struct MarkCase {
    int face;            // catalogue index
    char32_t codepoint;  // a mark drawn as a plain rectangle
};

void PrintTo(const MarkCase& k, std::ostream* out)
{
    *out << fonts::fontFace(k.face).name << " U+" << std::hex << std::uint32_t(k.codepoint);
}

const MarkCase markCases[] = {{0, U'-'}, {0, U'_'}, {2, U'-'}};

class EmbeddedEncoding : public testing::TestWithParam<MarkCase> {};

TEST_P(EmbeddedEncoding, AlphaBesideARectangleReadsBackAsOurEncoding)
{
    const fonts::FontFace& face = fonts::fontFace(GetParam().face);
    ASSERT_EQ(face.distanceRange, 10.0f);
    std::vector<unsigned char> atlas;
    int width = 0, height = 0;
    ASSERT_EQ(text::decodeAtlasPng(face.png, face.pngSize, atlas, width, height), text::AtlasPngResult::decoded);
    const fonts::GlyphRecord* glyph = nullptr;
    for (int i = 0; i < face.glyphCount; ++i) {
        if (face.glyphs[i].codepoint == GetParam().codepoint) glyph = &face.glyphs[i];
    }
    ASSERT_NE(glyph, nullptr);
    const int margin = int(boxMargin(FaceScale{}));
    const int row = (glyph->atlasBottom + glyph->atlasTop) / 2;
    // Texels left of the mark's end and a few inside it, all farther from
    // the top and bottom sides than from the left one.
    for (int column = 0; column < margin + 3; ++column) {
        const unsigned char* texel = &atlas[(std::size_t(row) * std::size_t(width) + std::size_t(glyph->atlasLeft + column)) * 4];
        const float distance = float(column) + 0.5f - float(margin);
        EXPECT_EQ(texel[3], encodeDistance(distance, 10.0)) << "column " << column;
    }

    // Our generator gives the same bytes for a rectangle placed the same way.
    const double top = (glyph->atlasTop - glyph->atlasBottom) - 2 * margin;
    Shape shape;
    shape.contours.push_back(facegen_test::rectangle(0, 0, 40, top));
    cleanUpShape(shape);
    colorEdges(shape);
    FieldFrame frame;
    frame.width = margin + 3;
    frame.height = glyph->atlasTop - glyph->atlasBottom;
    frame.translate = {double(margin), double(margin)};
    DistanceField field;
    generateDistanceField(shape, frame, field);
    std::vector<std::uint8_t> ours;
    encodeField(field, 10.0, ours);
    const int ourRow = row - glyph->atlasBottom;
    for (int column = 0; column < margin + 3; ++column) {
        const unsigned char* texel = &atlas[(std::size_t(row) * std::size_t(width) + std::size_t(glyph->atlasLeft + column)) * 4];
        EXPECT_EQ(ours[(std::size_t(ourRow) * std::size_t(frame.width) + std::size_t(column)) * 4 + 3], texel[3])
            << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, EmbeddedEncoding, testing::ValuesIn(markCases));

} // namespace
