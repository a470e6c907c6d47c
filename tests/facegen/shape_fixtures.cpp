/*
 * Builds closed contours by listing straight, quadratic and cubic edges so that each one starts
 * where the one before ends, and lists the corners of a finished shape.
 */
#include "tests/facegen/shape_fixtures.h"

#include <cmath>

using namespace facegen;

namespace facegen_test {

Contour rectangle(double x0, double y0, double x1, double y1)
{
    Contour c;
    c.edges = {lineEdge({x0, y0}, {x1, y0}), lineEdge({x1, y0}, {x1, y1}), lineEdge({x1, y1}, {x0, y1}),
               lineEdge({x0, y1}, {x0, y0})};
    return c;
}

Contour quadraticCircle(double cx, double cy, double radius)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int arcs = 8;
    const double half = pi / arcs;
    // Tangents at the ends of a 45-degree arc meet at radius / cos(22.5 degrees) from the centre,
    // about 10.82 for radius 10.
    const double controlRadius = radius / std::cos(half);
    Contour c;
    for (int i = 0; i < arcs; ++i) {
        const double a0 = 2 * half * i, a1 = 2 * half * (i + 1), am = a0 + half;
        c.edges.push_back(quadraticEdge({cx + radius * std::cos(a0), cy + radius * std::sin(a0)},
                                        {cx + controlRadius * std::cos(am), cy + controlRadius * std::sin(am)},
                                        {cx + radius * std::cos(a1), cy + radius * std::sin(a1)}));
    }
    return c;
}

Contour cubicBand()
{
    Contour c;
    // The second cubic is the first one reversed and moved by 6 in x, which keeps the width exact.
    c.edges = {cubicEdge({0, 0}, {25, 0}, {-5, 30}, {20, 30}), lineEdge({20, 30}, {26, 30}),
               cubicEdge({26, 30}, {1, 30}, {31, 0}, {6, 0}), lineEdge({6, 0}, {0, 0})};
    return c;
}

Contour bowTie()
{
    Contour c;
    // The diagonals cross at (10, 10), where no edge ends.
    c.edges = {lineEdge({0, 0}, {20, 20}), lineEdge({20, 20}, {20, 0}), lineEdge({20, 0}, {0, 20}),
               lineEdge({0, 20}, {0, 0})};
    return c;
}

std::vector<Vec2> vertices(const Shape& shape)
{
    std::vector<Vec2> out;
    for (const Contour& c : shape.contours) {
        // Start points suffice: in a closed contour each end is the next edge's start.
        for (const EdgeSegment& e : c.edges) out.push_back(startPoint(e));
    }
    return out;
}

} // namespace facegen_test
