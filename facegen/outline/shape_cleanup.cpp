#include "facegen/outline/shape_cleanup.h"

#include "facegen/outline/edge_math.h"
#include "facegen/outline/polynomial_roots.h"
#include "facegen/outline/scanline_winding.h"
#include "facegen/outline/vector_math.h"

#include <algorithm>

namespace facegen {

// True when the contour fills no area of its own: a line drawn there and
// back, say. Such a contour draws no ink, but its edges would still count as
// outline and leave a faint line in the field. Looked for along rows through
// every edge at a third and two thirds of its way (never at a curve's tip,
// which a row only touches): a contour that fills anything has a non-zero
// winding between two distinct crossings of one of those rows.
static bool enclosesNothing(const Contour& contour)
{
    Shape alone;
    alone.contours.push_back(contour);
    const std::vector<MonotonePiece> pieces = monotonePieces(alone);
    std::vector<Crossing> crossings;
    for (const EdgeSegment& edge : contour.edges) {
        for (double t : {1.0 / 3.0, 2.0 / 3.0}) {
            rowCrossings(pieces, pointAt(edge, t).y, crossings);
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].direction;
                if (winding != 0 && crossings[i + 1].x > crossings[i].x) return false;
            }
        }
    }
    return true;
}

void cleanUpShape(Shape& shape)
{
    std::vector<Contour> kept;
    for (Contour& contour : shape.contours) {
        Contour clean;
        for (const EdgeSegment& edge : contour.edges) {
            if (!isDegenerate(edge)) clean.edges.push_back(edge);
        }
        if (clean.edges.empty()) continue;
        const Vec2 first = startPoint(clean.edges.front());
        const Vec2 last = endPoint(clean.edges.back());
        if (!samePoint(first, last)) clean.edges.push_back(lineEdge(last, first));
        // Each edge starts exactly where its predecessor ends, so corners are
        // found between neighbours and no gap lets the winding leak.
        for (std::size_t i = 1; i < clean.edges.size(); ++i) {
            clean.edges[i].points[0] = endPoint(clean.edges[i - 1]);
        }
        if (enclosesNothing(clean)) continue;
        kept.push_back(std::move(clean));
    }
    shape.contours = std::move(kept);
}

// Exact area contributions (integral of x dy - y dx over the curve, halved)
// of the three segment kinds, from their control points.
static double edgeArea(const EdgeSegment& e)
{
    const Vec2* p = e.points;
    switch (e.kind) {
    case EdgeKind::line:
        return cross(p[0], p[1]) / 2;
    case EdgeKind::quadratic:
        return (2 * cross(p[0], p[1]) + 2 * cross(p[1], p[2]) + cross(p[0], p[2])) / 6;
    case EdgeKind::cubic:
        break;
    }
    return (6 * cross(p[0], p[1]) + 3 * cross(p[0], p[2]) + cross(p[0], p[3]) + 3 * cross(p[1], p[2]) +
            3 * cross(p[1], p[3]) + 6 * cross(p[2], p[3])) /
           20;
}

double signedArea(const Contour& contour)
{
    double area = 0;
    for (const EdgeSegment& edge : contour.edges) area += edgeArea(edge);
    return area;
}

// Parameters in (0, 1) where one coordinate of the edge turns.
static int extremaParameters(const EdgeSegment& e, bool vertical, double ts[2])
{
    double v[4];
    for (int i = 0; i < pointCount(e.kind); ++i) v[i] = vertical ? e.points[i].y : e.points[i].x;
    double roots[2];
    int n = 0;
    if (e.kind == EdgeKind::quadratic) {
        n = solveQuadratic(0, v[0] - 2 * v[1] + v[2], v[1] - v[0], roots);
    } else if (e.kind == EdgeKind::cubic) {
        // The derivative over 3: a t^2 + b t + c.
        n = solveQuadratic(-v[0] + 3 * v[1] - 3 * v[2] + v[3], 2 * (v[0] - 2 * v[1] + v[2]), v[1] - v[0], roots);
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (roots[i] > 0 && roots[i] < 1) ts[count++] = roots[i];
    }
    return count;
}

bool outlineBounds(const Shape& shape, Vec2& lowest, Vec2& highest)
{
    bool any = false;
    auto add = [&](Vec2 p) {
        if (!any) {
            lowest = highest = p;
            any = true;
        }
        lowest = {std::min(lowest.x, p.x), std::min(lowest.y, p.y)};
        highest = {std::max(highest.x, p.x), std::max(highest.y, p.y)};
    };
    for (const Contour& contour : shape.contours) {
        for (const EdgeSegment& edge : contour.edges) {
            add(startPoint(edge));
            add(endPoint(edge));
            for (bool vertical : {false, true}) {
                double ts[2];
                const int n = extremaParameters(edge, vertical, ts);
                for (int i = 0; i < n; ++i) add(pointAt(edge, ts[i]));
            }
        }
    }
    return any;
}

} // namespace facegen
