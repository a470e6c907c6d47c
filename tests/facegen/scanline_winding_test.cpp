#include "facegen/scanline_winding.h"

#include "facegen/shape_cleanup.h"
#include "tests/facegen/outline_oracle.h"
#include "tests/facegen/shape_fixtures.h"

#include <gtest/gtest.h>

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


Shape of(std::initializer_list<Contour> contours)
{
    Shape s;
    s.contours = contours;
    return s;
}

Contour reversed(Contour c)
{
    Contour out;
    for (auto it = c.edges.rbegin(); it != c.edges.rend(); ++it) {
        EdgeSegment e = *it;
        const int n = pointCount(e.kind);
        for (int i = 0; i < n / 2; ++i) std::swap(e.points[i], e.points[n - 1 - i]);
        out.edges.push_back(e);
    }
    return out;
}

const WindingCase windingCases[] = {
    {"square", of({rectangle(0, 0, 20, 20)})},
    {"ring with a clockwise hole", of({quadraticCircle(10, 10, 10), reversed(quadraticCircle(10, 10, 5))})},
    {"overlapping squares", of({rectangle(0, 0, 16, 16), rectangle(8, 8, 24, 24)})},
    {"bow tie", of({bowTie()})},
    {"clockwise cubic band", of({cubicBand()})},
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
