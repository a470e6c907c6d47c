// Limits on the work one glyph may cause: outlines read from fonts made for
// the purpose, and outlines handed to the field generator directly.

#include "facegen/outline/edge_math.h"
#include "facegen/field/glyph_field.h"
#include "facegen/font/glyph_outlines.h"
#include "tests/facegen/dejavu_face.h"
#include "tests/facegen/shape_fixtures.h"
#include "tests/facegen/test_fonts.h"
#include "tests/facegen/tiny_truetype.h"
#include "tests/support/font_table_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace facegen;
using namespace facegen_test;

namespace {

struct ReadCase {
    const char* what;
    int points;
    GlyphReadResult result;
};

void PrintTo(const ReadCase& k, std::ostream* out)
{
    *out << k.what;
}

const ReadCase readCases[] = {
    {"a plain square", 4, GlyphReadResult::read},
    {"many points, within the cap", maxGlyphPoints, GlyphReadResult::read},
    {"one point over the cap", maxGlyphPoints + 1, GlyphReadResult::refused},
};

class PointCap : public testing::TestWithParam<ReadCase> {};

TEST_P(PointCap, GlyphsOverThePointCapAreRefused)
{
    const ReadCase& k = GetParam();
    const std::vector<unsigned char> bytes = tinyTrueType({manySidedPolygon(k.points)});
    std::string error;
    const std::unique_ptr<OpenedFont> font = OpenedFont::open(bytes.data(), bytes.size(), error);
    ASSERT_NE(font, nullptr) << error;
    GlyphOutline glyph;
    EXPECT_EQ(readGlyphOutline(*font, U'A', glyph, error), k.result) << k.what << ": " << error;
    if (k.result == GlyphReadResult::read) {
        ASSERT_EQ(glyph.shape.contours.size(), 1u);
        EXPECT_EQ(glyph.shape.contours[0].edges.size(), std::size_t(k.points)) << k.what;
        EXPECT_EQ(glyph.advance, 1000);
    } else {
        EXPECT_NE(error.find("more than"), std::string::npos) << error;
        EXPECT_TRUE(glyph.shape.contours.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PointCap, testing::ValuesIn(readCases));

struct FieldRefusal {
    const char* what;
    facegen::Shape shape;
    double unitsPerEm;
    const char* reason;
};

void PrintTo(const FieldRefusal& k, std::ostream* out)
{
    *out << k.what;
}

Shape manyEdgedSquare(int edgesPerSide, double side)
{
    Contour c;
    const Vec2 corners[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    for (int s = 0; s < 4; ++s) {
        const Vec2 a = corners[s], b = corners[(s + 1) % 4];
        for (int i = 0; i < edgesPerSide; ++i) {
            const double t0 = double(i) / edgesPerSide, t1 = double(i + 1) / edgesPerSide;
            c.edges.push_back(lineEdge({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)},
                                       {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)}));
        }
    }
    Shape shape;
    shape.contours.push_back(c);
    return shape;
}

Shape squareOf(double side)
{
    Shape shape;
    shape.contours.push_back(rectangle(0, 0, side, side));
    return shape;
}

// A polygon of `edges` sides of one kind round a circle of radius 400.
Shape roundOf(int edges, EdgeKind kind)
{
    Contour c;
    const double step = 6.283185307179586 / edges;
    for (int i = 0; i < edges; ++i) {
        const Vec2 a{400 * std::cos(i * step), 400 * std::sin(i * step)};
        const Vec2 b{400 * std::cos((i + 1) * step), 400 * std::sin((i + 1) * step)};
        const Vec2 m{(a.x + b.x) / 2 * 1.001, (a.y + b.y) / 2 * 1.001};
        if (kind == EdgeKind::line) c.edges.push_back(lineEdge(a, b));
        if (kind == EdgeKind::quadratic) c.edges.push_back(quadraticEdge(a, m, b));
        if (kind == EdgeKind::cubic) c.edges.push_back(cubicEdge(a, m, m, b));
    }
    Shape shape;
    shape.contours.push_back(c);
    return shape;
}

const FieldRefusal fieldRefusals[] = {
    {"nothing to draw", Shape{}, 1000, "empty"},
    {"only zero-length edges", [] { Shape s; s.contours.push_back(Contour{{lineEdge({1, 1}, {1, 1})}}); return s; }(),
     1000, "empty"},
    {"wider than the atlas", squareOf(20000), 1000, "larger than the atlas"},
    {"too many edges in a large box", manyEdgedSquare(2000, 12000), 1000, "too much work"},
    // What a fuzzed font's units per em made of its glyphs: four edges, but a
    // box of six em a side, every texel of it a texel's work.
    {"a box several em large", squareOf(6000), 1000, "too much work"},
    // A thousand lines in a small box are allowed (below); as many cubics,
    // each dearer to measure, are not.
    {"a thousand cubics in a small box", roundOf(1000, EdgeKind::cubic), 1000, "too much work"},
};

class FieldRefusals : public testing::TestWithParam<FieldRefusal> {};

TEST_P(FieldRefusals, AreRefusedBeforeAnyWork)
{
    const FieldRefusal& k = GetParam();
    GlyphField glyph;
    std::string error;
    EXPECT_FALSE(makeGlyphField(k.shape, k.unitsPerEm, FaceScale{}, glyph, error)) << k.what;
    EXPECT_NE(error.find(k.reason), std::string::npos) << k.what << ": " << error;
    EXPECT_TRUE(glyph.rgba.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, FieldRefusals, testing::ValuesIn(fieldRefusals));

/// A font whose glyphs a fuzzer made far larger than a glyph of the atlas.
struct OutgrownFont {
    const char* what;
    std::vector<unsigned char> bytes;
};

// A fuzzer made DejaVu Sans's units per em 128 and mutated its outlines: each
// glyph's box grew to several hundred texels a side and its field to seconds
// under the sanitizers. Each glyph that can be read is now refused before its
// field, for its work; none is made.
TEST(FieldRefusals, TheGlyphsOfFontsWithTinyUnitsPerEm)
{
    const OutgrownFont fonts[] = {
        {"DejaVu Sans at 128 units per em", withUnitsPerEm(dejaVuBytes(), 128)},
        {"the fuzzer's mutated DejaVu Sans (a fuzz seed)", readFile(slowGlyphSeedPath())},
    };
    for (const OutgrownFont& f : fonts) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.bytes.empty()) << "the font could not be read";
        std::string error;
        const std::unique_ptr<OpenedFont> font = OpenedFont::open(f.bytes.data(), f.bytes.size(), error);
        ASSERT_NE(font, nullptr) << error;
        int refused = 0;
        for (const char32_t c : {U'A', U'g', U'&', U'8', U'\u00E9', U'\u20AC'}) {
            GlyphOutline outline;
            if (readGlyphOutline(*font, c, outline, error) != GlyphReadResult::read || outline.shape.contours.empty())
                continue;
            GlyphField glyph;
            EXPECT_FALSE(makeGlyphField(outline.shape, unitsPerEm(*font), FaceScale{}, glyph, error)) << uint32_t(c);
            EXPECT_NE(error.find("too much work"), std::string::npos) << uint32_t(c) << ": " << error;
            EXPECT_TRUE(glyph.rgba.empty());
            ++refused;
        }
        EXPECT_GT(refused, 0) << "no glyph was read, so none was tried";
    }
}

// The work of a field grows with its texels and with its edges, weighed by
// kind, and the same outline in a larger box costs more.
TEST(GlyphWork, WeighsTexelsAndEdgesByKind)
{
    std::string error;
    GlyphBox box;
    Shape lines = roundOf(1000, EdgeKind::line);
    ASSERT_TRUE(boxGlyph(lines, 1000, FaceScale{}, box, error)) << error;
    const double texels = double(box.frame.width) * box.frame.height;
    const double edges = double(lines.contours[0].edges.size());
    EXPECT_GT(edges, 900);
    EXPECT_EQ(glyphWork(lines, box), texels * (texelWork + edges * measureWork[int(EdgeKind::line)]));
    EXPECT_TRUE(withinGlyphWork(lines, box, error)) << error;
    Shape quadratics = roundOf(1000, EdgeKind::quadratic);
    GlyphBox sameBox;
    ASSERT_TRUE(boxGlyph(quadratics, 1000, FaceScale{}, sameBox, error)) << error;
    EXPECT_GT(glyphWork(quadratics, sameBox), glyphWork(lines, box));
    EXPECT_GT(glyphWorkApart(quadratics, sameBox), glyphWork(quadratics, sameBox));

    Shape smaller = squareOf(1000), larger = squareOf(4000);
    GlyphBox smallBox, largeBox;
    ASSERT_TRUE(boxGlyph(smaller, 1000, FaceScale{}, smallBox, error)) << error;
    ASSERT_TRUE(boxGlyph(larger, 1000, FaceScale{}, largeBox, error)) << error;
    EXPECT_GT(glyphWork(larger, largeBox), 10 * glyphWork(smaller, smallBox));
    EXPECT_TRUE(withinGlyphWork(larger, largeBox, error)) << error;
}

struct BoxCase {
    const char* what;
    double left, bottom, right, top;  // outline bounds, font units
    double unitsPerEm;
    int width, height;                // texels
};

void PrintTo(const BoxCase& k, std::ostream* out)
{
    *out << k.what;
}

// Outline bounds plus 7 texels of margin on each side (range 10 at 64 texels
// to the em), rounded up to whole texels.
const BoxCase boxCases[] = {
    {"whole em at 2048 units", 0, 0, 2048, 2048, 2048, 78, 78},
    {"fraction of a texel rounds up", 0, 0, 100, 50, 1000, 21, 18},
    {"below the baseline and left of the pen", -160, -320, 480, 640, 1000, 55, 76},
};

class GlyphBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(GlyphBoxes, HoldTheOutlineWithTheMarginOnEverySide)
{
    const BoxCase& k = GetParam();
    Shape shape;
    shape.contours.push_back(rectangle(k.left, k.bottom, k.right, k.top));
    GlyphBox box;
    std::string error;
    ASSERT_TRUE(makeGlyphBox(shape, k.unitsPerEm, FaceScale{}, box, error)) << error;
    EXPECT_EQ(box.frame.width, k.width);
    EXPECT_EQ(box.frame.height, k.height);
    const double margin = 7.0 / 64.0;
    EXPECT_DOUBLE_EQ(box.planeLeft, k.left / k.unitsPerEm - margin);
    EXPECT_DOUBLE_EQ(box.planeBottom, k.bottom / k.unitsPerEm - margin);
    EXPECT_DOUBLE_EQ(box.planeRight, box.planeLeft + k.width / 64.0);
    EXPECT_DOUBLE_EQ(box.planeTop, box.planeBottom + k.height / 64.0);
    // The outline's lower-left corner sits exactly one margin in.
    const Vec2 corner = texelCentre(box.frame, 7, 7);
    EXPECT_NEAR(corner.x, k.left + 0.5 * k.unitsPerEm / 64, 1e-9);
    EXPECT_NEAR(corner.y, k.bottom + 0.5 * k.unitsPerEm / 64, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, GlyphBoxes, testing::ValuesIn(boxCases));

} // namespace
