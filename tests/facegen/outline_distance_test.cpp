// The exact distance that referees the field's repairs: from a point to the
// nearest edge, signed by the non-zero fill.
#include "facegen/outline/outline_distance.h"

#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

using namespace facegen;
using namespace facegen_test;

namespace {

struct OutlineDistanceCase {
    const char* what;  ///< the point's place
    Vec2 point;        ///< where the distance is taken
    double expected;   ///< signed distance, positive inside
};

// A 20 by 20 square from the origin with a 4 by 4 hole at (8, 8), and a
// second square overlapping its upper right corner.
const OutlineDistanceCase cases[] = {
    {"inside, nearest the left side", {3, 10}, 3},
    {"outside, beyond the lower left corner", {-3, -4}, -5},
    {"in the hole", {10, 10}, -2},
    {"on an edge", {0, 10}, 0},
    {"inside both squares: the buried edge still counts", {19, 19}, 1},
    {"inside the overlapping square only", {24, 24}, 1},
};

TEST(OutlineDistance, SignedByTheFillAndMeasuredToTheNearestEdge)
{
    Shape shape = shapeOf({rectangle(0, 0, 20, 20), reversed(rectangle(8, 8, 12, 12)), rectangle(18, 18, 25, 25)});
    const PreparedOutline prepared = prepareOutline(shape);
    std::vector<Crossing> scratch;
    for (const OutlineDistanceCase& c : cases) {
        double work = 0;
        EXPECT_NEAR(signedDistanceToOutline(shape, c.point, scratch), c.expected, 1e-9) << c.what;
        EXPECT_NEAR(signedDistanceToOutline(prepared, c.point, work), c.expected, 1e-9) << c.what;
        // Every edge's box is looked at, and at least the nearest edge is measured.
        EXPECT_GE(work, 12 * queryLookWork + queryMeasureWork) << c.what;
    }
}

// A query's work counts every edge's box and the edges measured, by kind:
// from a square's centre the first side measured rules the others out by
// their boxes; from a circle's centre no arc's box rules it out.
TEST(OutlineDistance, QueryWorkWeighsTheEdgesMeasured)
{
    const Shape lines = shapeOf({rectangle(0, 0, 20, 20)});
    const Shape curves = shapeOf({quadraticCircle(10, 10, 10)});
    double lineWork = 0, curveWork = 0;
    signedDistanceToOutline(prepareOutline(lines), {10, 10}, lineWork);
    signedDistanceToOutline(prepareOutline(curves), {10, 10}, curveWork);
    // Neither asks for a crossing along a curve at the centre's height: the
    // pieces it passes lie wholly to one side.
    const double linePieces = double(monotonePieces(lines).size());
    const double curvePieces = double(monotonePieces(curves).size());
    EXPECT_EQ(lineWork, (4 + linePieces) * queryLookWork + queryMeasureWork * measureWork[int(EdgeKind::line)]);
    const double arcs = double(curves.contours[0].edges.size());
    EXPECT_EQ(curveWork,
              (arcs + curvePieces) * queryLookWork + arcs * queryMeasureWork * measureWork[int(EdgeKind::quadratic)]);
}

// The prepared outline answers to the bit what the plain one answers, on
// curves and lines, on a grid that runs through vertices and along edges.
TEST(OutlineDistance, PreparedOutlineGivesTheSameBits)
{
    Shape shape = shapeOf({quadraticCircle(10, 10, 10), reversed(quadraticCircle(10, 10, 5)), cubicBand(),
                           rectangle(18, 18, 25, 25)});
    const PreparedOutline prepared = prepareOutline(shape);
    std::vector<Crossing> scratch;
    for (double y = -3; y <= 33; y += 0.5) {
        for (double x = -3; x <= 28; x += 0.5) {
            const Vec2 p{x, y};
            double work = 0;
            EXPECT_EQ(signedDistanceToOutline(prepared, p, work), signedDistanceToOutline(shape, p, scratch))
                << "at " << x << ", " << y;
        }
    }
}

} // namespace
