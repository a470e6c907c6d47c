#include "facegen/field/error_correction.h"

#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include "facegen/outline/outline_distance.h"

#include <cmath>
#include <ostream>

using namespace facegen;

namespace {

struct CorrectionCase {
    const char* what;
    int width, height;
    std::vector<float> before;  // RGBA per texel, bottom row first
    std::vector<float> after;
    int sideFixes, interpolationFixes;
};

void PrintTo(const CorrectionCase& k, std::ostream* out)
{
    *out << k.what;
}


const CorrectionCase correctionCases[] = {
    {"consistent texels stay", 2, 1, {1, 2, 3, 2, 2, 3, 4, 3}, {1, 2, 3, 2, 2, 3, 4, 3}, 0, 0},
    {"median inside, true distance outside: the true distance wins", 1, 1, {2, 2, -1, -3}, {-3, -3, -3, -3}, 1, 0},
    {"median outside, true distance inside", 1, 1, {-1, -2, 4, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, 1, 0},
    {"far texels whose blend dips across the edge get their median", 2, 1,
     {3, 3, -4, 3, -4, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3}, 0, 2},
    {"the same dip across a diagonal", 2, 2,
     {3, 3, -4, 3, 5, 5, 5, 5, 5, 5, 5, 5, -4, 3, 3, 3}, {3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 3, 3, 3, 3}, 0, 2},
    {"a dip in the middle of a cell whose sides blend cleanly gets all four texels their median", 2, 2,
     {1, 1, -5, 1, 1, 1, 1, 1, 1, 1, 1, 1, -5, 5, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 4},
    {"far texels whose channels trade places meet exactly at the edge value: a half-covered speck", 2, 1,
     {-5, 5, 5, 5, 5, -5, 5, 5}, {5, 5, 5, 5, 5, 5, 5, 5}, 0, 2},
    {"near the outline a dip may be a corner: left alone", 2, 1,
     {0.4f, 0.4f, -0.6f, 0.3f, -0.6f, 0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, -0.6f, 0.3f, -0.6f, 0.4f, 0.4f, 0.4f}, 0, 0},
    {"a blend grazing the edge value where the outline is far draws a ghost edge: both get their median", 2, 1,
     {0, -0.43f, -0.43f, -0.8f, -0.17f, -0.17f, 2.43f, -0.3f},
     {-0.43f, -0.43f, -0.43f, -0.8f, -0.17f, -0.17f, -0.17f, -0.3f}, 0, 2},
    {"the same graze with the outline close by may be a sharp corner: left alone", 2, 1,
     {0, -0.43f, -0.43f, -0.3f, -0.17f, -0.17f, 2.43f, -0.9f},
     {0, -0.43f, -0.43f, -0.3f, -0.17f, -0.17f, 2.43f, -0.9f}, 0, 0},
    {"texels on opposite sides are left alone", 2, 1, {3, 3, -4, 3, 4, -3, -3, -3}, {3, 3, -4, 3, 4, -3, -3, -3}, 0, 0},
};

class CorrectionTable : public testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectionTable, RepairsOnlyFalseEdges)
{
    const CorrectionCase& k = GetParam();
    DistanceField field;
    field.width = k.width;
    field.height = k.height;
    field.texels = k.before;
    const CorrectionCounts counts = correctFieldErrors(field);
    EXPECT_EQ(field.texels, k.after) << k.what;
    EXPECT_EQ(counts.sideFixes, k.sideFixes) << k.what;
    EXPECT_EQ(counts.interpolationFixes, k.interpolationFixes) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Table, CorrectionTable, testing::ValuesIn(correctionCases));

// With the outline at hand a suspect blend is judged by the outline itself,
// but never with more distance queries than the field has texels: a field
// whose every blend grazes the edge value far from the outline (what a
// hostile font could make) is judged from its true distances once the
// queries run out, and is still repaired.
/// A square field whose every blend grazes the edge value, far outside an
/// outline near the origin, and the frame it lies in.
struct GrazingField {
    DistanceField field;  ///< side × side texels
    FieldFrame frame;     ///< texels at (100, 100) and beyond, away from the outline
};

GrazingField grazingField(int side)
{
    GrazingField g;
    g.field.width = side;
    g.field.height = side;
    for (int i = 0; i < side * side; ++i) {
        const float graze = (i % 2 == 0) ? 0.01f : -0.03f;
        g.field.texels.insert(g.field.texels.end(), {graze, -graze, -0.02f, -3.0f});
    }
    g.frame.width = side;
    g.frame.height = side;
    g.frame.translate = {100, 100};
    return g;
}

TEST(CorrectionWithOutline, AsksTheOutlineAtMostOncePerTexel)
{
    constexpr int side = 12;
    GrazingField g = grazingField(side);
    DistanceField& field = g.field;
    const FieldFrame& frame = g.frame;
    const facegen::Shape shape = facegen_test::shapeOf({facegen_test::rectangle(0, 0, 4, 4)});
    const CorrectionCounts counts = correctFieldErrors(field, shape, frame);
    EXPECT_GT(counts.outlineQueries, 0);
    EXPECT_LE(counts.outlineQueries, long(side) * side);
    EXPECT_EQ(counts.interpolationFixes, side * side);
}

// Nor with more work than maxQueryWork: a hostile outline of thousands of
// edges makes every query dear, and once their work runs out (at most one
// query past it) the field's true distances judge the rest, which are
// repaired all the same.
TEST(CorrectionWithOutline, StopsAskingOnceTheQueriesWorkRunsOut)
{
    constexpr int side = 64;
    constexpr int edges = 2000;
    GrazingField g = grazingField(side);
    DistanceField& field = g.field;
    const FieldFrame& frame = g.frame;
    facegen::Contour polygon;
    for (int i = 0; i < edges; ++i) {
        const double a0 = 6.283185307179586 * i / edges, a1 = 6.283185307179586 * (i + 1) / edges;
        polygon.edges.push_back(lineEdge({10 * std::cos(a0), 10 * std::sin(a0)}, {10 * std::cos(a1), 10 * std::sin(a1)}));
    }
    facegen::Shape shape;
    shape.contours.push_back(polygon);
    const CorrectionCounts counts = correctFieldErrors(field, shape, frame);
    EXPECT_GT(counts.outlineQueries, 0);
    EXPECT_LT(counts.outlineQueries, long(side) * side);
    EXPECT_GE(counts.queryWork, maxQueryWork);
    // One query looks at every edge and piece, and measures at most every edge.
    const double mostOfOneQuery = 2.0 * edges * queryLookWork + edges * (queryMeasureWork + queryCrossingWork);
    EXPECT_LE(counts.queryWork, maxQueryWork + mostOfOneQuery);
    EXPECT_EQ(counts.interpolationFixes, side * side);
}

} // namespace
