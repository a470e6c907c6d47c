/*
 * Checks the edge geometry against independent answers. The table tests run lines, quadratics and
 * cubics over a grid of points, comparing the closest-point search with a densely sampled curve,
 * then feeding its result to the pseudo-distance. Two single tests pin exact numbers for a line
 * and the parameter mapping of a cubic cut in three.
 */
#include "facegen/outline/edge_math.h"

#include "tests/facegen/outline_oracle.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

using namespace facegen;

namespace {

struct EdgeCase {
    const char* what;
    EdgeSegment edge;
};

void PrintTo(const EdgeCase& k, std::ostream* out)
{
    *out << k.what;
}


// Where a control sits on an end, the curve's first derivative is zero there, so a tangent taken
// from it alone would have no direction.
const EdgeCase edgeCases[] = {
    {"line", lineEdge({0, 0}, {10, 4})},
    {"quadratic", quadraticEdge({0, 0}, {5, 10}, {10, 0})},
    {"flat quadratic", quadraticEdge({0, 0}, {5, 0}, {10, 0})},
    {"quadratic with control on its start", quadraticEdge({0, 0}, {0, 0}, {10, 5})},
    {"cubic S", cubicEdge({0, 0}, {12, 0}, {-2, 10}, {10, 10})},
    {"cubic loop", cubicEdge({0, 0}, {14, 10}, {-4, 10}, {10, 0})},
    {"cubic with controls on its ends", cubicEdge({0, 0}, {0, 0}, {10, 3}, {10, 3})},
};

class EdgeDistanceTable : public testing::TestWithParam<EdgeCase> {};

// The closest point agrees with brute-force sampling of the curve on a grid
// of points around it, and the sign says which side of the curve's direction
// the point lies on.
TEST_P(EdgeDistanceTable, MatchesSampledCurve)
{
    const EdgeCase& k = GetParam();
    Shape single;
    single.contours.push_back(Contour{{k.edge}});
    const facegen_test::Polygons samples = facegen_test::flatten(single, 20000);
    for (double y = -6; y <= 16; y += 1.37) {
        for (double x = -6; x <= 16; x += 1.37) {
            const Vec2 p{x, y};
            const EdgeDistance d = signedDistance(k.edge, p);
            const double expected = facegen_test::distanceToOutline(samples, p);
            ASSERT_NEAR(std::fabs(d.distance), expected, 1e-3) << k.what << " at " << x << ", " << y;
            const Vec2 onCurve = pointAt(k.edge, d.t);
            const Vec2 tangent = directionAt(k.edge, d.t);
            // Cross product of the tangent with the offset to the point: positive on the left of
            // the direction of travel. Near zero the point lies on the tangent line and has no
            // side, so the sign is not checked.
            const double side = tangent.x * (p.y - onCurve.y) - tangent.y * (p.x - onCurve.x);
            if (std::fabs(side) > 1e-6) {
                EXPECT_EQ(d.distance > 0, side > 0) << k.what << " at " << x << ", " << y;
            }
            // The bound may be loose but never too high, or a search that skips edges by it could
            // miss the nearest one.
            EXPECT_LE(distanceLowerBound(k.edge, p), std::fabs(d.distance) + 1e-9) << k.what;
        }
    }
}

// The pseudo-distance never exceeds the true distance and, beyond an end,
// is the distance to the tangent line there.
TEST_P(EdgeDistanceTable, PseudoDistanceFollowsEndTangents)
{
    const EdgeCase& k = GetParam();
    for (double y = -6; y <= 16; y += 2.1) {
        for (double x = -6; x <= 16; x += 2.1) {
            const Vec2 p{x, y};
            const EdgeDistance d = signedDistance(k.edge, p);
            const double pseudo = pseudoDistance(k.edge, p, d);
            EXPECT_LE(std::fabs(pseudo), std::fabs(d.distance) + 1e-9) << k.what;
            // Strictly between the ends no tangent extension applies, so the distance must come
            // back unchanged.
            if (d.t > 0 && d.t < 1) {
                EXPECT_DOUBLE_EQ(pseudo, d.distance) << k.what;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EdgeDistanceTable, testing::ValuesIn(edgeCases));

TEST(PseudoDistance, BeyondTheEndOfALineIsThePerpendicularDistance)
{
    const EdgeSegment edge = lineEdge({0, 0}, {10, 0});
    const Vec2 p{14, 3};
    // The nearest point is the end (10, 0), offset (4, 3), hence distance 5; the line extended
    // along y = 0 is only 3 away.
    const EdgeDistance d = signedDistance(edge, p);
    EXPECT_DOUBLE_EQ(d.t, 1);
    EXPECT_DOUBLE_EQ(d.distance, 5);
    EXPECT_DOUBLE_EQ(pseudoDistance(edge, p, d), 3);
}

TEST(SplitInThirds, PartsJoinAndFollowTheCurve)
{
    const EdgeSegment edge = cubicEdge({0, 0}, {12, 0}, {-2, 10}, {10, 10});
    EdgeSegment parts[3];
    splitInThirds(edge, parts);
    for (int i = 0; i < 3; ++i) {
        for (double s : {0.0, 0.25, 0.5, 1.0}) {
            const Vec2 a = pointAt(parts[i], s);
            // Part 1 at s = 0.5 is the whole curve at 0.5. The end of one part and the start of
            // the next are both held to the same point, which proves the joins.
            const Vec2 b = pointAt(edge, (i + s) / 3);
            EXPECT_NEAR(a.x, b.x, 1e-9);
            EXPECT_NEAR(a.y, b.y, 1e-9);
        }
    }
}

} // namespace
