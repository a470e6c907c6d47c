// Limits on the work one glyph may cause: outlines read from fonts made for
// the purpose, and outlines handed to the field generator directly.

#include "facegen/glyph_field.h"
#include "facegen/outline_font.h"
#include "tests/facegen/shape_fixtures.h"
#include "tests/facegen/tiny_truetype.h"

#include <gtest/gtest.h>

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
    OutlineFont* font = createOutlineFont(bytes.data(), bytes.size(), error);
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
    releaseOutlineFont(font);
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

const FieldRefusal fieldRefusals[] = {
    {"nothing to draw", Shape{}, 1000, "empty"},
    {"only zero-length edges", [] { Shape s; s.contours.push_back(Contour{{lineEdge({1, 1}, {1, 1})}}); return s; }(),
     1000, "empty"},
    {"wider than the atlas", squareOf(20000), 1000, "larger than the atlas"},
    {"too many edges in a large box", manyEdgedSquare(2000, 12000), 1000, "too much work"},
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
