/*
 * Cuts a shape into straight pieces and measures by brute force, with no early exit, so other
 * results can be checked against it. Callers flatten once, then query the rings as often as they
 * like. The queries walk consecutive point pairs and add no closing piece, so each ring must
 * repeat its first point at the end.
 */
#include "tests/facegen/outline_oracle.h"

#include "facegen/outline/edge_math.h"

#include <algorithm>
#include <cmath>

using namespace facegen;

namespace facegen_test {

Polygons flatten(const Shape& shape, int steps)
{
    Polygons out;
    for (const Contour& c : shape.contours) {
        std::vector<Vec2> ring;
        for (const EdgeSegment& e : c.edges) {
            const int n = e.kind == EdgeKind::line ? 1 : steps;
            // Stops short of t = 1, since the next edge's start supplies that point.
            for (int i = 0; i < n; ++i) ring.push_back(pointAt(e, double(i) / n));
        }
        if (!c.edges.empty()) ring.push_back(endPoint(c.edges.back()));
        out.rings.push_back(ring);
    }
    return out;
}

int winding(const Polygons& polygons, Vec2 p)
{
    int w = 0;
    for (const auto& ring : polygons.rings) {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const Vec2 a = ring[i], b = ring[i + 1];
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // Half-open in y, so a vertex level with p counts once and horizontal pieces never.
            // For a counter-clockwise 20 by 20 square and p = (10, 0), only the right side counts:
            // side = 200, w = 1.
            if (a.y <= p.y && b.y > p.y && side > 0) ++w;
            if (a.y > p.y && b.y <= p.y && side < 0) --w;
        }
    }
    return w;
}

double distanceToOutline(const Polygons& polygons, Vec2 p)
{
    double best = 1e300;
    for (const auto& ring : polygons.rings) {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const Vec2 a = ring[i], b = ring[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            // A zero-length piece is measured as its start point.
            double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
        }
    }
    return best;
}

double signedDistance(const Polygons& polygons, Vec2 p)
{
    const double d = distanceToOutline(polygons, p);
    return winding(polygons, p) != 0 ? d : -d;
}

} // namespace facegen_test
