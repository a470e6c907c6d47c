/*
 * Turns a shape into integer polygons by sampling its edges at even parameter steps and rounding
 * the samples to the grid. An edge's piece count is charged against the vertex limit before it is
 * sampled, which bounds the work. Contours left with fewer than three vertices are dropped from
 * the polygons and the side sources alike, so the two lists share their indexes.
 */
#include "facegen/outline/grid_polygon.h"

#include "facegen/outline/edge_math.h"
#include "facegen/outline/vector_math.h"

#include <algorithm>
#include <cmath>

namespace facegen {

// Pieces a curve is cut into: a chord of a curve cut n ways strays from it
// by about its length / (8 n^2), taking the control polygon for the length.
static int chordCount(const EdgeSegment& edge, double tolerance)
{
    if (edge.kind == EdgeKind::line) return 1;
    double span = 0;
    for (int i = 1; i < pointCount(edge.kind); ++i) span += length(edge.points[i] - edge.points[i - 1]);
    // A span of 800 with a tolerance of 0.25 gives the root of 800 / 2, so 20 pieces.
    const double n = std::ceil(std::sqrt(span / (8 * tolerance)));
    // Beyond any vertex limit (or not a number at all, for a hostile outline).
    if (!(n <= 1e6)) return 1000000;
    return n < 2 ? 2 : int(n);
}

static bool toGrid(Vec2 p, GridPoint& out)
{
    const double x = std::round(p.x * gridStepsPerUnit);
    const double y = std::round(p.y * gridStepsPerUnit);
    // The negated form also refuses NaN, which must not reach the integer casts.
    if (!(std::fabs(x) <= maxGridCoordinate && std::fabs(y) <= maxGridCoordinate)) return false;
    out = {std::int64_t(x), std::int64_t(y)};
    return true;
}

bool traceOnGrid(const Shape& shape, double tolerance, std::size_t maxVertices, std::vector<GridPolygon>& polygons,
                 std::vector<std::vector<std::size_t>>& edgeOfSide)
{
    polygons.clear();
    edgeOfSide.clear();
    std::size_t total = 0;
    // Runs on across contours, dropped ones included, so it stays the edge's position in the whole
    // shape.
    std::size_t edgeNumber = 0;
    for (const Contour& contour : shape.contours) {
        GridPolygon polygon;
        std::vector<std::size_t> sources;
        for (const EdgeSegment& edge : contour.edges) {
            const int n = chordCount(edge, tolerance);
            total += std::size_t(n);
            if (total > maxVertices) return false;
            for (int i = 0; i < n; ++i) {
                GridPoint p;
                if (!toGrid(pointAt(edge, double(i) / n), p)) return false;
                if (!polygon.empty() && polygon.back() == p) continue;
                polygon.push_back(p);
                sources.push_back(edgeNumber);
            }
            ++edgeNumber;
        }
        // The closing side is implied, so a last vertex equal to the first would add a side of no
        // length.
        while (polygon.size() > 1 && polygon.back() == polygon.front()) {
            polygon.pop_back();
            sources.pop_back();
        }
        if (polygon.size() < 3) continue;
        polygons.push_back(std::move(polygon));
        edgeOfSide.push_back(std::move(sources));
    }
    return true;
}

double doubledArea(const GridPolygon& polygon)
{
    // Shoelace sum: the square (0,0), (64,0), (64,64), (0,64) gives 8192, and -8192 when walked
    // the other way.
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const GridPoint a = polygon[i];
        const GridPoint b = polygon[(i + 1) % polygon.size()];
        sum += double(a.x) * double(b.y) - double(a.y) * double(b.x);
    }
    return sum;
}

} // namespace facegen
