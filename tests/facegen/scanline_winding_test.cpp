#include "facegen/outline/scanline_winding.h"

#include "facegen/outline/shape_cleanup.h"
#include "tests/facegen/outline_oracle.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace facegen;
using namespace facegen_test;

namespace {

struct WindingCase {
    const char* what;
    Shape shape;
};

void PrintTo(const WindingCase& k, std::ostream* out)
{
    *out << k.what;
}


const WindingCase windingCases[] = {
    {"square", shapeOf({rectangle(0, 0, 20, 20)})},
    {"ring with a clockwise hole", shapeOf({quadraticCircle(10, 10, 10), reversed(quadraticCircle(10, 10, 5))})},
    {"overlapping squares", shapeOf({rectangle(0, 0, 16, 16), rectangle(8, 8, 24, 24)})},
    {"bow tie", shapeOf({bowTie()})},
    {"clockwise cubic band", shapeOf({cubicBand()})},
};

class ScanlineWindingTable : public testing::TestWithParam<WindingCase> {};

// Rows through vertices, along horizontal edges and between them all give the
// winding numbers of a point-in-polygon count on the flattened outline.
TEST_P(ScanlineWindingTable, AgreesWithPolygonWinding)
{
    const WindingCase& k = GetParam();
    Shape shape = k.shape;
    cleanUpShape(shape);
    const Polygons polygons = flatten(shape, 2000);
    std::vector<double> xs;
    for (double x = -2.25; x < 28; x += 0.5) xs.push_back(x);
    std::vector<int> total, perContour;
    std::vector<Crossing> scratch;
    for (double y = -1; y <= 31; y += 0.25) {
        rowWindings(shape, y, xs, total, perContour, scratch);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const Vec2 p{xs[i], y};
            // The flattened curve strays from the real one by a hair: skip
            // points that close to the outline.
            if (distanceToOutline(polygons, p) < 0.01) continue;
            EXPECT_EQ(total[i], winding(polygons, p)) << k.what << " at " << p.x << ", " << p.y;
            int sum = 0;
            for (std::size_t c = 0; c < shape.contours.size(); ++c) sum += perContour[c * xs.size() + i];
            EXPECT_EQ(sum, total[i]) << k.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScanlineWindingTable, testing::ValuesIn(windingCases));

} // namespace

namespace {

// Winding at p counted from every crossing of its row, each one solved.
int windingFromCrossings(const Shape& shape, Vec2 p)
{
    std::vector<Crossing> crossings;
    rowCrossings(shape, p.y, crossings);
    int winding = 0;
    for (const Crossing& c : crossings) {
        if (c.x > p.x) winding += c.direction;
    }
    return winding;
}

class ShortcutWindingTable : public testing::TestWithParam<WindingCase> {};

// The winding paths that skip solving for crossings whose side is plain must
// agree with solving every one: on a plain grid (where most crossings need
// no solving) and at the crossings themselves and a hair either side of
// them, where a wrong margin would show.
TEST_P(ShortcutWindingTable, AgreesWithSolvingEveryCrossing)
{
    const WindingCase& k = GetParam();
    Shape shape = k.shape;
    cleanUpShape(shape);
    const std::vector<MonotonePiece> pieces = monotonePieces(shape);
    std::vector<Crossing> crossings, scratch;
    std::vector<int> total, perContour;
    for (double y = -1; y <= 31; y += 0.25) {
        std::vector<double> grid;
        for (double x = -2.25; x < 28; x += 0.5) grid.push_back(x);
        std::vector<double> nearCrossings;
        rowCrossings(shape, y, crossings);
        for (const Crossing& c : crossings) {
            nearCrossings.push_back(c.x);
            nearCrossings.push_back(std::nextafter(c.x, -1e9));
            nearCrossings.push_back(std::nextafter(c.x, 1e9));
        }
        std::sort(nearCrossings.begin(), nearCrossings.end());
        for (const std::vector<double>* xs : {&grid, &nearCrossings}) {
            rowWindings(pieces, shape.contours.size(), y, *xs, total, perContour, scratch);
            for (std::size_t i = 0; i < xs->size(); ++i) {
                const Vec2 p{(*xs)[i], y};
                const int expected = windingFromCrossings(shape, p);
                int searched = 0;
                EXPECT_EQ(windingAt(pieces, p, searched), expected) << k.what << " at " << p.x << ", " << p.y;
                EXPECT_LE(searched, int(pieces.size())) << k.what;
                EXPECT_EQ(total[i], expected) << k.what << " at " << p.x << ", " << p.y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShortcutWindingTable, testing::ValuesIn(windingCases));

} // namespace
