/*
 * Measures, maps and slices outlines, leaving the contours passed in untouched. A shift is an
 * affine map with only its last two terms set, so it takes the same path as any other map. Ink
 * spans are found by flattening the curves, then sweeping the crossings from left to right with a
 * running winding number.
 */
#include "facegen/letters/outline_placement.h"

#include "facegen/outline/shape_cleanup.h"

#include <algorithm>

namespace facegen {

std::optional<OutlineBox> boxOf(const std::vector<Contour>& contours)
{
    Shape shape;
    shape.contours = contours;
    Vec2 low, high;
    if (!outlineBounds(shape, low, high)) return std::nullopt;
    return OutlineBox{low.x, low.y, high.x, high.y};
}

double centreX(const OutlineBox& box)
{
    return (box.left + box.right) / 2;
}

std::vector<Contour> transformed(const std::vector<Contour>& contours, const AffineMap& m)
{
    // The determinant's sign tells whether the map flips orientation: a = -1, d = 1 gives -1, and
    // without the reversals below the winding would change sign.
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    std::vector<Contour> out;
    out.reserve(contours.size());
    for (const Contour& contour : contours) {
        Contour mapped;
        mapped.edges.reserve(contour.edges.size());
        for (const EdgeSegment& edge : contour.edges) {
            EdgeSegment e = edge;
            const int n = pointCount(edge.kind);
            for (int i = 0; i < n; ++i) {
                const Vec2 p = edge.points[i];
                e.points[i] = {m.a * p.x + m.b * p.y + m.e, m.c * p.x + m.d * p.y + m.f};
            }
            // Points are reversed within each edge here and the edges themselves afterwards, so
            // ends still meet starts: AB, BC becomes BA, CB and then CB, BA.
            if (mirrored) std::reverse(e.points, e.points + n);
            mapped.edges.push_back(e);
        }
        if (mirrored) std::reverse(mapped.edges.begin(), mapped.edges.end());
        out.push_back(std::move(mapped));
    }
    return out;
}

std::vector<Contour> translated(const std::vector<Contour>& contours, double dx, double dy)
{
    AffineMap m;
    m.e = dx;
    m.f = dy;
    return transformed(contours, m);
}

// A point of the edge at t, each kind by its own Bernstein form.
static Vec2 polylinePoint(const EdgeSegment& s, double t)
{
    const double u = 1 - t;
    const Vec2* p = s.points;
    if (s.kind == EdgeKind::line) return {u * p[0].x + t * p[1].x, u * p[0].y + t * p[1].y};
    if (s.kind == EdgeKind::quadratic)
        return {u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
                u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y};
    return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
            u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

std::vector<std::pair<double, double>> inkSpans(const std::vector<Contour>& contours, double y)
{
    struct Crossing {
        double x;   ///< where the polyline crosses the line
        int winding;  ///< +1 going up, -1 going down
    };
    std::vector<Crossing> crossings;
    for (const Contour& contour : contours) {
        std::vector<Vec2> poly;
        for (const EdgeSegment& s : contour.edges) {
            const int n = s.kind == EdgeKind::line ? 1 : 16;
            // The point at t = 1 is left out because the next edge supplies it as its start.
            for (int i = 0; i < n; ++i) poly.push_back(polylinePoint(s, double(i) / n));
        }
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 p = poly[i];
            const Vec2 q = poly[(i + 1) % poly.size()];
            // A vertex exactly on the line counts as below it, so a contour rising through heights
            // 0, 5, 10 crosses y = 5 once, not twice. Level sides never pass this test, which
            // keeps the divisor from being zero.
            if ((p.y <= y) != (q.y <= y))
                crossings.push_back({p.x + ((y - p.y) / (q.y - p.y)) * (q.x - p.x), q.y > p.y ? 1 : -1});
        }
    }
    std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    std::vector<std::pair<double, double>> spans;
    int winding = 0;
    double start = 0;
    for (const Crossing& c : crossings) {
        const int before = winding;
        winding += c.winding;
        // Overlapping contours of one direction merge: windings 1, 2, 1, 0 give a single span from
        // the first crossing to the last.
        if (before == 0 && winding != 0)
            start = c.x;
        else if (before != 0 && winding == 0)
            spans.push_back({start, c.x});
    }
    return spans;
}

} // namespace facegen
