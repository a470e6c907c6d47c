#include "facegen/field/edge_coloring.h"

#include "facegen/outline/edge_math.h"
#include "facegen/outline/shape_cleanup.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <bitset>

using namespace facegen;
using facegen_test::quadraticCircle;
using facegen_test::rectangle;

namespace {

struct ColoringCase {
    const char* what;
    Contour contour;
    int corners;
};

void PrintTo(const ColoringCase& k, std::ostream* out)
{
    *out << k.what;
}


Contour lens()
{
    Contour c;
    c.edges = {quadraticEdge({0, 0}, {10, 8}, {20, 0}), quadraticEdge({20, 0}, {10, -8}, {0, 0})};
    return c;
}

Contour teardrop()
{
    Contour c;
    c.edges = {cubicEdge({0, 0}, {20, 20}, {-20, 20}, {0, 0})};
    return c;
}

Contour triangle()
{
    Contour c;
    c.edges = {lineEdge({0, 0}, {10, 0}), lineEdge({10, 0}, {5, 8}), lineEdge({5, 8}, {0, 0})};
    return c;
}

Contour pentagonWithSmoothJoin()
{
    // Five corners and one straight join between two collinear edges.
    Contour c;
    c.edges = {lineEdge({0, 0}, {5, 0}), lineEdge({5, 0}, {10, 0}), lineEdge({10, 0}, {12, 6}),
               lineEdge({12, 6}, {5, 10}), lineEdge({5, 10}, {-2, 6}), lineEdge({-2, 6}, {0, 0})};
    return c;
}

const ColoringCase coloringCases[] = {
    {"smooth circle", quadraticCircle(0, 0, 10), 0},
    {"teardrop of one edge", teardrop(), 1},
    {"lens", lens(), 2},
    {"triangle", triangle(), 3},
    {"square", rectangle(0, 0, 10, 10), 4},
    {"pentagon with a straight join", pentagonWithSmoothJoin(), 5},
};

class EdgeColoringTable : public testing::TestWithParam<ColoringCase> {};

// Across every corner the two colours differ and share exactly one channel;
// every channel is fed by some edge; a contour without corners is white.
TEST_P(EdgeColoringTable, EveryCornerSeparatesTwoColoursSharingOneChannel)
{
    const ColoringCase& k = GetParam();
    Shape shape;
    shape.contours.push_back(k.contour);
    cleanUpShape(shape);
    colorEdges(shape);
    ASSERT_EQ(shape.contours.size(), 1u) << k.what;
    const auto& edges = shape.contours[0].edges;
    ASSERT_GE(edges.size(), k.corners == 1 ? 3u : 1u) << k.what;
    int corners = 0;
    unsigned all = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const EdgeSegment& previous = edges[(i + edges.size() - 1) % edges.size()];
        const EdgeSegment& next = edges[i];
        all |= next.color;
        if (!isCorner(directionAt(previous, 1), directionAt(next, 0), defaultCornerSine)) continue;
        ++corners;
        EXPECT_NE(previous.color, next.color) << k.what << " corner before edge " << i;
        EXPECT_EQ(std::bitset<3>(previous.color & next.color).count(), 1u) << k.what << " corner before edge " << i;
    }
    EXPECT_EQ(corners, k.corners) << k.what;
    EXPECT_EQ(all, unsigned(colorWhite)) << k.what;
    if (k.corners == 0) {
        for (const EdgeSegment& e : edges) EXPECT_EQ(e.color, colorWhite) << k.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EdgeColoringTable, testing::ValuesIn(coloringCases));

// A V whose notch ends in a flat a fraction of a unit wide, as many fonts
// draw it: the flat's corners are real, but a run that short keeps the
// colour of the edge before it, while every longer run still changes colour
// at its corners.
TEST(EdgeColoring, ShortRunKeepsTheColourBeforeIt)
{
    Contour v;
    v.edges = {lineEdge({0, 10}, {2, 10}), lineEdge({2, 10}, {4.9, 1}), lineEdge({4.9, 1}, {5.1, 1}),
               lineEdge({5.1, 1}, {8, 10}), lineEdge({8, 10}, {10, 10}), lineEdge({10, 10}, {6, 0}),
               lineEdge({6, 0}, {4, 0}), lineEdge({4, 0}, {0, 10})};
    for (double shortestRun : {0.0, 0.5}) {
        Shape shape;
        shape.contours.push_back(v);
        cleanUpShape(shape);
        colorEdges(shape, defaultCornerSine, shortestRun);
        const auto& edges = shape.contours[0].edges;
        ASSERT_EQ(edges.size(), 8u);
        if (shortestRun > 0) {
            EXPECT_EQ(edges[2].color, edges[1].color);
        } else {
            EXPECT_NE(edges[2].color, edges[1].color);
        }
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (i == 2 && shortestRun > 0) continue;
            const EdgeSegment& previous = edges[(i + edges.size() - 1) % edges.size()];
            EXPECT_EQ(std::bitset<3>(previous.color & edges[i].color).count(), 1u)
                << "run " << shortestRun << ", corner before edge " << i;
        }
    }
}

} // namespace
