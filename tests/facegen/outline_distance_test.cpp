// The exact distance that referees the field's repairs: from a point to the
// nearest edge, signed by the non-zero fill.
#include "facegen/outline_distance.h"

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
        EXPECT_NEAR(signedDistanceToOutline(shape, c.point, scratch), c.expected, 1e-9) << c.what;
        EXPECT_NEAR(signedDistanceToOutline(prepared, c.point), c.expected, 1e-9) << c.what;
    }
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
            EXPECT_EQ(signedDistanceToOutline(prepared, p), signedDistanceToOutline(shape, p, scratch))
                << "at " << x << ", " << y;
        }
    }
}

} // namespace
