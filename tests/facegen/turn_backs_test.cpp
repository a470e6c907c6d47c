// Dropping the tracing zigzags at which an outline turns back on itself,
// and keeping the short edges that make a real spike or corner.

#include "facegen/outline/turn_backs.h"

#include "facegen/outline/vector_math.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace facegen;
using namespace facegen_test;

namespace {

constexpr double limit = 1;  // shape units

Contour polygon(const std::vector<Vec2>& p)
{
    Contour c;
    for (std::size_t i = 0; i < p.size(); ++i) c.edges.push_back(lineEdge(p[i], p[(i + 1) % p.size()]));
    return c;
}

struct TurnBackCase {
    const char* what;
    Contour contour;
    int removed;
};

void PrintTo(const TurnBackCase& k, std::ostream* out)
{
    *out << k.what;
}

const TurnBackCase turnBackCases[] = {
    {"a zigzag on a square's bottom side",
     polygon({{0, 0}, {10, 0}, {9.7, 0.2}, {20, 0}, {20, 20}, {0, 20}}), 1},
    {"a zigzag of a curve into a reversed micro-loop",
     Contour{{lineEdge({0, 0}, {10, 0}), quadraticEdge({10, 0}, {10.2, -0.1}, {9.9, -0.15}),
              lineEdge({9.9, -0.15}, {20, 0}), lineEdge({20, 0}, {20, 20}), lineEdge({20, 20}, {0, 20}),
              lineEdge({0, 20}, {0, 0})}},
     1},
    {"two zigzags on one side",
     polygon({{0, 0}, {5, 0}, {4.8, 0.1}, {8, 0}, {10, 0}, {9.7, 0.2}, {20, 0}, {20, 20}, {0, 20}}), 2},
    // Without the first the outline would still turn back at the second, so
    // the first stays; the second goes.
    {"two zigzags in a row", polygon({{0, 0}, {5, 0}, {4.8, 0.1}, {10, 0}, {9.7, 0.2}, {20, 0}, {20, 20}, {0, 20}}),
     1},
    {"the short tip of a thin spike", polygon({{0, 0}, {10, 0}, {10, 30}, {10.5, 30}, {10.5, 0}, {20, 0}, {20, 20}, {0, 20}}),
     0},
    {"a turn back longer than the limit", polygon({{0, 0}, {10, 0}, {8, 1}, {20, 0}, {20, 20}, {0, 20}}), 0},
    {"a short edge at a right-angled corner", polygon({{0, 0}, {20, 0}, {20, 0.5}, {20, 20}, {0, 20}}), 0},
    {"a triangle with a short side", polygon({{0, 0}, {0.5, 0}, {0.2, 20}}), 0},
};

class TurnBackTable : public testing::TestWithParam<TurnBackCase> {};

TEST_P(TurnBackTable, RemovesOnlyZigzagsOnASmoothRun)
{
    const TurnBackCase& k = GetParam();
    Shape shape = shapeOf({k.contour});
    EXPECT_EQ(removeTurnBacks(shape, limit), k.removed);
    const std::vector<EdgeSegment>& edges = shape.contours[0].edges;
    ASSERT_EQ(edges.size(), k.contour.edges.size() - std::size_t(k.removed));
    // The outline stays closed: each edge starts where the one before ends.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_TRUE(samePoint(startPoint(edges[i]), endPoint(edges[(i + edges.size() - 1) % edges.size()]))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TurnBackTable, testing::ValuesIn(turnBackCases));

} // namespace
