#include "facegen/field/contour_distance.h"

#include "facegen/field/edge_coloring.h"
#include "facegen/outline/shape_cleanup.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace facegen;
using namespace facegen_test;

namespace {

struct NearestCase {
    const char* what;
    Contour contour;
};

void PrintTo(const NearestCase& k, std::ostream* out)
{
    *out << k.what;
}

const NearestCase nearestCases[] = {
    {"square", rectangle(0, 0, 20, 20)},
    {"quadratic circle", quadraticCircle(10, 10, 10)},
    {"clockwise quadratic circle", reversed(quadraticCircle(10, 10, 6))},
    {"cubic band", cubicBand()},
    {"bow tie", bowTie()},
};

class NearestEdgesTable : public testing::TestWithParam<NearestCase> {};

// A hint carried from point to point lets edges be passed over on what the
// earlier points learned. Along rows, back along the next one, and across
// jumps from one side to the other, that must find exactly the nearest edges
// a look at every edge finds when it starts from the same hinted edges (the
// order decides ties, so the look must take them in the same order).
TEST_P(NearestEdgesTable, CarriedHintFindsWhatALookAtEveryEdgeFinds)
{
    const NearestCase& k = GetParam();
    Shape shape = shapeOf({k.contour});
    cleanUpShape(shape);
    colorEdges(shape);
    const Contour& contour = shape.contours.front();
    NearestEdgeHint carried;
    int row = 0;
    for (double y = -6.1; y < 32; y += 0.37, ++row) {
        for (int i = 0; i < 95; ++i) {
            // Every third row runs backwards; every fifth jumps about.
            const double step = row % 5 == 4 ? 17.3 : 0.41;
            const double along = std::fmod(i * step, 38.95);
            const Vec2 p{row % 3 == 1 ? 32.85 - along : -6.1 + along, y};
            NearestEdgeHint fresh;
            std::copy(carried.edges, carried.edges + 3, fresh.edges);
            const NearestEdges want = nearestEdges(contour, p, fresh);
            const NearestEdges got = nearestEdges(contour, p, carried);
            EXPECT_EQ(got.any.distance, want.any.distance) << k.what << " at " << p.x << ", " << p.y;
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(got.channelEdge[c], want.channelEdge[c]) << k.what << " channel " << c << " at " << p.x
                                                                   << ", " << p.y;
                EXPECT_EQ(got.channel[c].distance, want.channel[c].distance) << k.what << " channel " << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NearestEdgesTable, testing::ValuesIn(nearestCases));

} // namespace
