// Merging overlapping contours into the outline of the area they fill: the
// merged outline fills exactly what the non-zero rule filled, outlines
// without overlaps are left alone, and the limits leave a large or tangled
// outline as it was.

#include "facegen/outline/outline_union.h"

#include "facegen/field/error_correction.h"
#include "facegen/field/glyph_field.h"
#include "facegen/outline/shape_cleanup.h"
#include "facegen/outline/vector_math.h"
#include "tests/facegen/outline_oracle.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace facegen;
using namespace facegen_test;

namespace {

constexpr double unitsPerEm = 1000;
constexpr std::size_t noEdgeLimit = 1000000;

Contour polygon(std::initializer_list<Vec2> points)
{
    const std::vector<Vec2> p(points);
    Contour c;
    for (std::size_t i = 0; i < p.size(); ++i) c.edges.push_back(lineEdge(p[i], p[(i + 1) % p.size()]));
    return c;
}

double totalSignedArea(const Shape& shape)
{
    double area = 0;
    for (const Contour& contour : shape.contours) area += signedArea(contour);
    return area;
}

struct MergeCase {
    const char* what;
    Shape shape;
    OverlapMerge expected;
    std::size_t contours;  // after merging
    double area;           // filled area after merging; 0: not checked (curves)
    std::size_t curves;    // curves of the font that come through a merge whole
};

void PrintTo(const MergeCase& k, std::ostream* out)
{
    *out << k.what;
}

const MergeCase mergeCases[] = {
    {"two squares overlapping at a corner", shapeOf({rectangle(0, 0, 20, 20), rectangle(10, 10, 30, 30)}),
     OverlapMerge::merged, 1, 700, 0},
    {"a plus sign of two bars", shapeOf({rectangle(0, 10, 30, 20), rectangle(10, 0, 20, 30)}), OverlapMerge::merged,
     1, 500, 0},
    {"a square drawn twice", shapeOf({rectangle(0, 0, 20, 20), rectangle(0, 0, 20, 20)}), OverlapMerge::merged, 1,
     400, 0},
    {"a square inside another drawn the same way", shapeOf({rectangle(0, 0, 30, 30), rectangle(10, 10, 20, 20)}),
     OverlapMerge::merged, 1, 900, 0},
    {"two squares drawn opposite ways cancel where they overlap",
     shapeOf({rectangle(0, 0, 20, 20), reversed(rectangle(10, 10, 30, 30))}), OverlapMerge::merged, 2, 600, 0},
    {"a bow tie crossing itself", shapeOf({bowTie()}), OverlapMerge::merged, 2, 200, 0},
    {"a bar overlapping a square and sharing stretches of its sides",
     shapeOf({rectangle(0, 0, 20, 20), rectangle(15, 5, 40, 15), rectangle(15, 0, 20, 20)}), OverlapMerge::merged, 1,
     600, 0},
    {"a bar touching a square without overlapping", shapeOf({rectangle(0, 0, 20, 20), rectangle(20, 5, 40, 15)}),
     OverlapMerge::none, 2, 600, 0},
    {"a circle over a square's corner", shapeOf({rectangle(0, 0, 20, 20), quadraticCircle(20, 20, 8)}),
     OverlapMerge::merged, 1, 0, 6},
    {"the same drawn clockwise: the curves come back reversed",
     shapeOf({reversed(rectangle(0, 0, 20, 20)), reversed(quadraticCircle(20, 20, 8))}), OverlapMerge::merged, 1, 0,
     6},
    {"a ring", shapeOf({quadraticCircle(12, 12, 12), reversed(quadraticCircle(12, 12, 6))}), OverlapMerge::none, 2,
     0, 0},
    {"two squares apart", shapeOf({rectangle(0, 0, 10, 10), rectangle(20, 0, 30, 10)}), OverlapMerge::none, 2, 200, 0},
    {"a letter drawn clockwise", shapeOf({reversed(rectangle(0, 0, 10, 20))}), OverlapMerge::none, 1, -200, 0},
    {"a notch whose sides touch without crossing",
     shapeOf({polygon({{0, 0}, {20, 0}, {20, 20}, {10, 20}, {10, 10}, {10, 20}, {0, 20}})}), OverlapMerge::none, 1,
     400, 0},
};

class MergeTable : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeTable, FillsWhatTheNonZeroRuleFilled)
{
    const MergeCase& k = GetParam();
    Shape shape = k.shape;
    cleanUpShape(shape);
    const Shape before = shape;
    ASSERT_EQ(mergeOverlaps(shape, unitsPerEm, noEdgeLimit), k.expected);
    ASSERT_EQ(shape.contours.size(), k.contours);
    if (k.area != 0) {
        EXPECT_NEAR(totalSignedArea(shape), k.area, 1e-6);
    }
    if (k.expected == OverlapMerge::merged) {
        std::size_t curves = 0;
        for (const Contour& contour : shape.contours) {
            // Each loop goes counter-clockwise round ink of its own, closed.
            EXPECT_GT(signedArea(contour), 0);
            for (std::size_t i = 0; i < contour.edges.size(); ++i) {
                if (contour.edges[i].kind != EdgeKind::line) ++curves;
                const Vec2 next = contour.edges[(i + 1) % contour.edges.size()].points[0];
                EXPECT_TRUE(samePoint(endPoint(contour.edges[i]), next));
            }
        }
        EXPECT_EQ(curves, k.curves);
    } else {
        for (std::size_t c = 0; c < shape.contours.size(); ++c) {
            ASSERT_EQ(shape.contours[c].edges.size(), before.contours[c].edges.size());
        }
    }
    // Away from the outline (curves are traced to a quarter unit here) the fill is the same.
    const Polygons original = flatten(before);
    const Polygons merged = flatten(shape);
    for (double y = -10.4; y < 42; y += 0.7) {
        for (double x = -10.3; x < 42; x += 0.7) {
            const Vec2 p{x, y};
            if (distanceToOutline(original, p) < 0.5) continue;
            EXPECT_EQ(winding(original, p) != 0, winding(merged, p) != 0) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MergeTable, testing::ValuesIn(mergeCases));

// Buried sides cut at crossings come out whole: the union of a plus sign
// has just its twelve corners.
TEST(MergedOutline, KeepsOnlyTheCorners)
{
    Shape plus = shapeOf({rectangle(0, 10, 30, 20), rectangle(10, 0, 20, 30)});
    ASSERT_EQ(mergeOverlaps(plus, unitsPerEm, noEdgeLimit), OverlapMerge::merged);
    ASSERT_EQ(plus.contours.size(), 1u);
    EXPECT_EQ(plus.contours[0].edges.size(), 12u);
}

struct LimitCase {
    const char* what;
    Shape shape;
    std::size_t maxEdges;
};

void PrintTo(const LimitCase& k, std::ostream* out)
{
    *out << k.what;
}

// A polygon of many sides round (0, 0), radius 20, overlapping a square.
Shape manySidesOverASquare(int sides)
{
    Contour ring;
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2 * 3.14159265358979 * i / sides, a1 = 2 * 3.14159265358979 * (i + 1) / sides;
        ring.edges.push_back(lineEdge({20 * std::cos(a0), 20 * std::sin(a0)}, {20 * std::cos(a1), 20 * std::sin(a1)}));
    }
    return shapeOf({ring, rectangle(10, 10, 40, 40)});
}

// A star of `points` sides round (0, 0), radius 20, each side joining
// points almost opposite: every side crosses nearly every other.
Shape crossingStar(int points)
{
    Contour star;
    const int step = points / 2;
    for (int i = 0; i < points; ++i) {
        const double a0 = 2 * 3.14159265358979 * (i * step % points) / points;
        const double a1 = 2 * 3.14159265358979 * ((i + 1) * step % points) / points;
        star.edges.push_back(lineEdge({20 * std::cos(a0), 20 * std::sin(a0)}, {20 * std::cos(a1), 20 * std::sin(a1)}));
    }
    return shapeOf({star});
}

const LimitCase limitCases[] = {
    {"more crossings than pieces allowed", crossingStar(301), noEdgeLimit},
    {"the merged outline would need more edges than allowed",
     shapeOf({rectangle(0, 0, 20, 20), rectangle(10, 10, 30, 30)}), 7},
    {"too many sides to trace", manySidesOverASquare(int(maxMergedVertices)), noEdgeLimit},
    {"coordinates beyond the grid's range", shapeOf({rectangle(0, 0, 1e7, 1e7), rectangle(5e6, 5e6, 2e7, 2e7)}),
     noEdgeLimit},
};

class MergeLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(MergeLimits, LeaveTheOutlineAsItWas)
{
    const LimitCase& k = GetParam();
    Shape shape = k.shape;
    EXPECT_EQ(mergeOverlaps(shape, unitsPerEm, k.maxEdges), OverlapMerge::kept);
    ASSERT_EQ(shape.contours.size(), k.shape.contours.size());
    for (std::size_t c = 0; c < shape.contours.size(); ++c) {
        EXPECT_EQ(shape.contours[c].edges.size(), k.shape.contours[c].edges.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MergeLimits, testing::ValuesIn(limitCases));

// The glyph's ink as the letter shader draws it at a point of the outline:
// the channels blended bilinearly between texel centres, then their median.
bool drawnInked(const GlyphField& glyph, Vec2 p)
{
    const FieldFrame& f = glyph.box.frame;
    const double u = (p.x + f.translate.x) * f.scale - 0.5, v = (p.y + f.translate.y) * f.scale - 0.5;
    const int i = int(std::floor(u)), j = int(std::floor(v));
    const double fu = u - i, fv = v - j;
    auto at = [&](int col, int row, int k) {
        col = std::clamp(col, 0, f.width - 1);
        row = std::clamp(row, 0, f.height - 1);
        return double(glyph.rgba[(std::size_t(row) * std::size_t(f.width) + std::size_t(col)) * 4 + std::size_t(k)]);
    };
    double c[3];
    for (int k = 0; k < 3; ++k) {
        const double low = at(i, j, k) + (at(i + 1, j, k) - at(i, j, k)) * fu;
        const double high = at(i, j + 1, k) + (at(i + 1, j + 1, k) - at(i, j + 1, k)) * fu;
        c[k] = low + (high - low) * fv;
    }
    return median3(float(c[0]), float(c[1]), float(c[2])) >= 127.5f;
}

// A plus sign of two overlapping bars, 19 texels thick: where the bars meet,
// the four inner corners stay sharp. Points a fraction of a texel from each
// corner, into the empty quarter and into the ink, are drawn on their own
// side; a corner rounded by the join, or a speck of the buried edges, would
// put the nearest of them on the wrong one.
TEST(MergedField, JoinOfTwoBarsKeepsSharpCorners)
{
    const Shape plus = shapeOf({rectangle(0, 300, 900, 600), rectangle(300, 0, 600, 900)});
    GlyphField glyph;
    std::string error;
    ASSERT_TRUE(makeGlyphField(plus, unitsPerEm, FaceScale{}, glyph, error)) << error;
    const double texel = 1 / glyph.box.frame.scale;
    const Vec2 corners[] = {{300, 300}, {600, 300}, {300, 600}, {600, 600}};
    for (const Vec2 corner : corners) {
        // Away from the plus's middle is the empty quarter.
        const Vec2 empty{corner.x < 450 ? -1.0 : 1.0, corner.y < 450 ? -1.0 : 1.0};
        for (double step : {0.35, 0.7, 1.5, 3.0}) {
            const Vec2 out = corner + (step * texel) * empty;
            const Vec2 in = corner - (step * texel) * empty;
            EXPECT_FALSE(drawnInked(glyph, out)) << out.x << ", " << out.y;
            EXPECT_TRUE(drawnInked(glyph, in)) << in.x << ", " << in.y;
        }
    }
    // Along the buried sides, deep in the ink, nothing shows.
    for (double along = 0; along <= 300; along += 0.25 * texel) {
        for (const Vec2 p : {Vec2{300 + along, 300}, Vec2{300, 300 + along}, Vec2{600, 300 + along}, Vec2{300 + along, 600}}) {
            EXPECT_TRUE(drawnInked(glyph, p)) << p.x << ", " << p.y;
        }
    }
}

} // namespace
