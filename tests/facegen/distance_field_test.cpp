#include "facegen/field/distance_field.h"

#include "facegen/field/edge_coloring.h"
#include "facegen/field/error_correction.h"
#include "facegen/outline/shape_cleanup.h"
#include "tests/facegen/outline_oracle.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

using namespace facegen;
using namespace facegen_test;

namespace {

constexpr double range = 10;
constexpr double limit = range / 2;

// One texel per shape unit; the shape's origin five texels in from the
// field's lower-left corner.
FieldFrame frameFor(int width, int height)
{
    FieldFrame f;
    f.width = width;
    f.height = height;
    f.scale = 1;
    f.translate = {5, 5};
    f.range = range;
    return f;
}

/// Which error correction a field gets.
enum class Correction {
    none,         ///< the field as generated
    fieldOnly,    ///< judged from the texels' true distances
    withOutline,  ///< judged by the outline itself
};

DistanceField fieldOf(Shape shape, const FieldFrame& frame, Correction correction)
{
    cleanUpShape(shape);
    colorEdges(shape);
    DistanceField field;
    generateDistanceField(shape, frame, field);
    if (correction == Correction::fieldOnly) correctFieldErrors(field);
    if (correction == Correction::withOutline) correctFieldErrors(field, shape, frame);
    return field;
}

DistanceField fieldOf(Shape shape, const FieldFrame& frame, bool correct)
{
    return fieldOf(std::move(shape), frame, correct ? Correction::fieldOnly : Correction::none);
}

double boxDistance(Vec2 p, double x0, double y0, double x1, double y1)
{
    const double dx = std::max(x0 - p.x, p.x - x1);
    const double dy = std::max(y0 - p.y, p.y - y1);
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    const double inside = std::min(std::max(dx, dy), 0.0);
    return -(outside + inside);
}

struct FieldCase {
    const char* what;
    Shape shape;
    int width, height;
    std::function<double(Vec2)> expected;  // signed distance, positive inside; empty: the flattened outline
    double tolerance;                      // texels
    std::vector<Vec2> extraCorners;        // corners of the fill that are not contour vertices
};

void PrintTo(const FieldCase& k, std::ostream* out)
{
    *out << k.what;
}


const FieldCase fieldCases[] = {
    {"square", shapeOf({rectangle(0, 0, 20, 20)}), 30, 30,
     [](Vec2 p) { return boxDistance(p, 0, 0, 20, 20); }, 1e-4, {}},
    {"clockwise square", shapeOf({reversed(rectangle(0, 0, 20, 20))}), 30, 30,
     [](Vec2 p) { return boxDistance(p, 0, 0, 20, 20); }, 1e-4, {}},
    // Quadratic arcs stray from the circle by up to 0.32 % of the radius.
    {"circle of quadratics", shapeOf({quadraticCircle(12, 12, 12)}), 34, 34,
     [](Vec2 p) { return 12 - std::hypot(p.x - 12, p.y - 12); }, 0.05, {}},
    {"ring", shapeOf({quadraticCircle(12, 12, 12), reversed(quadraticCircle(12, 12, 6))}), 34, 34,
     [](Vec2 p) { const double r = std::hypot(p.x - 12, p.y - 12); return std::min(12 - r, r - 6); }, 0.05, {}},
    {"cubic S band", shapeOf({cubicBand()}), 36, 40, {}, 2e-3, {}},
    {"bow tie", shapeOf({bowTie()}), 30, 30, {}, 1e-4, {{10, 10}}},
};

class FieldTable : public testing::TestWithParam<FieldCase> {};

double reference(const FieldCase& k, const Polygons& polygons, Vec2 p)
{
    return k.expected ? k.expected(p) : facegen_test::signedDistance(polygons, p);
}

// Alpha is the true signed distance (clamped to the encodable span) at every
// texel centre.
TEST_P(FieldTable, AlphaIsTheTrueSignedDistance)
{
    const FieldCase& k = GetParam();
    const FieldFrame frame = frameFor(k.width, k.height);
    const DistanceField field = fieldOf(k.shape, frame, false);
    const Polygons polygons = flatten(k.shape, 4000);
    for (int row = 0; row < k.height; ++row) {
        for (int col = 0; col < k.width; ++col) {
            const Vec2 p = texelCentre(frame, col, row);
            const double expected = std::clamp(reference(k, polygons, p), -limit, limit);
            const float alpha = field.texels[(std::size_t(row) * std::size_t(k.width) + std::size_t(col)) * 4 + 3];
            ASSERT_NEAR(alpha, expected, k.tolerance) << k.what << " at " << p.x << ", " << p.y;
            if (std::fabs(expected) > k.tolerance) {
                ASSERT_EQ(alpha > 0, expected > 0) << k.what << " at " << p.x << ", " << p.y;
            }
        }
    }
}

// Away from corners the median of the three channels is on the true side
// even before error correction; after it, everywhere.
TEST_P(FieldTable, MedianIsOnTheTrueSide)
{
    const FieldCase& k = GetParam();
    const FieldFrame frame = frameFor(k.width, k.height);
    const Polygons polygons = flatten(k.shape, 4000);
    std::vector<Vec2> corners = vertices(k.shape);
    corners.insert(corners.end(), k.extraCorners.begin(), k.extraCorners.end());
    for (Correction correction : {Correction::none, Correction::fieldOnly, Correction::withOutline}) {
        const bool corrected = correction != Correction::none;
        const DistanceField field = fieldOf(k.shape, frame, correction);
        for (int row = 0; row < k.height; ++row) {
            for (int col = 0; col < k.width; ++col) {
                const Vec2 p = texelCentre(frame, col, row);
                const double expected = reference(k, polygons, p);
                if (std::fabs(expected) < 0.05) continue;
                const bool nearCorner = std::any_of(corners.begin(), corners.end(), [&](Vec2 c) {
                    return std::hypot(p.x - c.x, p.y - c.y) < 1.5;
                });
                if (nearCorner && !corrected) continue;
                const float* t = &field.texels[(std::size_t(row) * std::size_t(k.width) + std::size_t(col)) * 4];
                EXPECT_EQ(median3(t[0], t[1], t[2]) > 0, expected > 0)
                    << k.what << " correction " << int(correction) << " at " << p.x << ", " << p.y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FieldTable, testing::ValuesIn(fieldCases));

// Inside a square with straight edges the median is exactly the distance to
// the nearest side, and outside beyond a corner it is the distance to the
// farther of the two side lines: the field keeps the corner sharp.
TEST(SquareField, MedianReproducesTheSharpSquare)
{
    const FieldFrame frame = frameFor(30, 30);
    const DistanceField field = fieldOf(shapeOf({rectangle(0, 0, 20, 20)}), frame, true);
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 30; ++col) {
            const Vec2 p = texelCentre(frame, col, row);
            const double sharp = -std::max(std::max(-p.x, p.x - 20), std::max(-p.y, p.y - 20));
            const float* t = &field.texels[(std::size_t(row) * 30 + std::size_t(col)) * 4];
            EXPECT_NEAR(median3(t[0], t[1], t[2]), std::clamp(sharp, -limit, limit), 1e-4) << p.x << ", " << p.y;
        }
    }
}

// Texel centres lying exactly on a straight edge have no side of their own;
// each of their channels must still run on smoothly from the rows either
// side, whichever way the contour is wound.
TEST(SquareField, TexelsOnAnEdgeFollowTheirNeighbours)
{
    const FieldFrame frame = frameFor(30, 30);
    const int edgeRow = 15;  // its centres lie on y = 10.5, the rectangle's top
    for (const Contour& c : {rectangle(0, 0, 20, 10.5), reversed(rectangle(0, 0, 20, 10.5))}) {
        const DistanceField field = fieldOf(shapeOf({c}), frame, false);
        auto at = [&](int col, int row) { return &field.texels[(std::size_t(row) * 30 + std::size_t(col)) * 4]; };
        for (int col = 8; col < 18; ++col) {
            for (int k = 0; k < 3; ++k) {
                const float below = at(col, edgeRow - 1)[k], on = at(col, edgeRow)[k], above = at(col, edgeRow + 1)[k];
                EXPECT_GE(on, std::min(below, above) - 1e-4f) << "column " << col << ", channel " << k;
                EXPECT_LE(on, std::max(below, above) + 1e-4f) << "column " << col << ", channel " << k;
            }
        }
    }
}

struct SameFieldCase {
    const char* what;
    Shape shape;
    Shape same;
};

void PrintTo(const SameFieldCase& k, std::ostream* out)
{
    *out << k.what;
}


Shape squareWithDegenerateEdges()
{
    Contour c = rectangle(0, 0, 20, 20);
    c.edges.insert(c.edges.begin() + 1, lineEdge({20, 0}, {20, 0}));
    c.edges.insert(c.edges.begin() + 3, quadraticEdge({20, 20}, {20, 20}, {20, 20}));
    Shape s = shapeOf({c});
    s.contours.push_back(Contour{{cubicEdge({3, 3}, {3, 3}, {3, 3}, {3, 3})}});
    return s;
}

Shape openSquare()
{
    Contour c = rectangle(0, 0, 20, 20);
    c.edges.pop_back();
    return shapeOf({c});
}

Shape squareWithThereAndBackLines()
{
    Shape s = shapeOf({rectangle(0, 0, 20, 20)});
    s.contours.push_back(Contour{{lineEdge({-3, 10}, {-3, 22}), lineEdge({-3, 22}, {-3, 10})}});
    s.contours.push_back(Contour{{quadraticEdge({25, 0}, {22, 10}, {25, 20}), quadraticEdge({25, 20}, {22, 10}, {25, 0})}});
    return s;
}

const SameFieldCase sameFieldCases[] = {
    {"contours drawn there and back", squareWithThereAndBackLines(), shapeOf({rectangle(0, 0, 20, 20)})},
    {"zero-length edges and an empty contour", squareWithDegenerateEdges(), shapeOf({rectangle(0, 0, 20, 20)})},
    {"open contour", openSquare(), shapeOf({rectangle(0, 0, 20, 20)})},
};

class SameFieldTable : public testing::TestWithParam<SameFieldCase> {};

TEST_P(SameFieldTable, GivesTheFieldOfTheCleanOutline)
{
    const SameFieldCase& k = GetParam();
    const FieldFrame frame = frameFor(30, 30);
    EXPECT_EQ(fieldOf(k.shape, frame, true).texels, fieldOf(k.same, frame, true).texels) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Table, SameFieldTable, testing::ValuesIn(sameFieldCases));

// Two squares overlapping at a corner: the edges buried inside the other
// square draw nothing. Inside, the distance is never less than the distance
// into either square (no seam along a buried edge) nor more than the true
// distance to the union's outline; outside it is exact.
TEST(OverlappingSquares, BuriedEdgesLeaveNoSeam)
{
    const Shape shape = shapeOf({rectangle(0, 0, 16, 16), rectangle(8, 8, 24, 24)});
    Contour unionOutline;
    const Vec2 corners[] = {{0, 0}, {16, 0}, {16, 8}, {24, 8}, {24, 24}, {8, 24}, {8, 16}, {0, 16}};
    for (int i = 0; i < 8; ++i) unionOutline.edges.push_back(lineEdge(corners[i], corners[(i + 1) % 8]));
    const Polygons unionPolygon = flatten(shapeOf({unionOutline}));
    const FieldFrame frame = frameFor(34, 34);
    const DistanceField field = fieldOf(shape, frame, true);
    for (int row = 0; row < 34; ++row) {
        for (int col = 0; col < 34; ++col) {
            const Vec2 p = texelCentre(frame, col, row);
            const double exact = std::clamp(facegen_test::signedDistance(unionPolygon, p), -limit, limit);
            const double deeper = std::max(boxDistance(p, 0, 0, 16, 16), boxDistance(p, 8, 8, 24, 24));
            const float* t = &field.texels[(std::size_t(row) * 34 + std::size_t(col)) * 4];
            if (exact > 0) {
                EXPECT_GE(t[3], std::min(deeper, limit) - 1e-4) << p.x << ", " << p.y;
                EXPECT_LE(t[3], exact + 1e-4) << p.x << ", " << p.y;
                EXPECT_GT(median3(t[0], t[1], t[2]), 0) << p.x << ", " << p.y;
            } else {
                EXPECT_NEAR(t[3], exact, 1e-4) << p.x << ", " << p.y;
                EXPECT_LT(median3(t[0], t[1], t[2]), 0) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(EmptyShape, IsOutsideEverywhere)
{
    const DistanceField field = fieldOf(Shape{}, frameFor(4, 3), true);
    ASSERT_EQ(field.texels.size(), 4u * 3u * 4u);
    for (float v : field.texels) EXPECT_EQ(v, float(-limit));
}

} // namespace
