#include "facegen/outline/edge_math.h"

#include "facegen/outline/polynomial_roots.h"
#include "facegen/outline/vector_math.h"

#include <algorithm>
#include <cmath>

namespace facegen {

Vec2 derivativeAt(const EdgeSegment& edge, double t)
{
    const Vec2* p = edge.points;
    const double u = 1 - t;
    switch (edge.kind) {
    case EdgeKind::line:
        return p[1] - p[0];
    case EdgeKind::quadratic:
        return (2 * u) * (p[1] - p[0]) + (2 * t) * (p[2] - p[1]);
    case EdgeKind::cubic:
        break;
    }
    return (3 * u * u) * (p[1] - p[0]) + (6 * u * t) * (p[2] - p[1]) + (3 * t * t) * (p[3] - p[2]);
}

Vec2 directionAt(const EdgeSegment& edge, double t)
{
    const Vec2 d = derivativeAt(edge, t);
    if (d.x != 0 || d.y != 0) return d;
    // A control point sits on the end point: the curve leaves (or arrives)
    // towards the next distinct point.
    const int n = pointCount(edge.kind);
    if (t < 0.5) {
        for (int i = 1; i < n; ++i) {
            if (!samePoint(edge.points[i], edge.points[0])) return edge.points[i] - edge.points[0];
        }
    } else {
        for (int i = n - 2; i >= 0; --i) {
            if (!samePoint(edge.points[i], edge.points[n - 1])) return edge.points[n - 1] - edge.points[i];
        }
    }
    return {0, 0};
}

bool isDegenerate(const EdgeSegment& edge)
{
    const int n = pointCount(edge.kind);
    for (int i = 1; i < n; ++i) {
        if (!samePoint(edge.points[i], edge.points[0])) return false;
    }
    return true;
}

// Signed distance from p to the edge point q at t, `dist` away, with the
// tangent there deciding the side.
static EdgeDistance distanceAt(const EdgeSegment& edge, const EdgeConstants& constants, Vec2 p, double t, Vec2 q,
                               double dist)
{
    const Vec2 toPoint = p - q;
    const Vec2 dir = t == 0   ? constants.startDirection
                     : t == 1 ? constants.endDirection
                              : normalized(directionAt(edge, t));
    EdgeDistance out;
    out.t = t;
    const double side = cross(dir, toPoint);
    out.distance = side >= 0 ? dist : -dist;
    // `dist` is the length of `toPoint`, worked out the same way.
    out.orthogonality = dist > 0 ? std::fabs(cross(dir, Vec2{toPoint.x / dist, toPoint.y / dist})) : 1;
    return out;
}

EdgeConstants edgeConstants(const EdgeSegment& edge)
{
    EdgeConstants out;
    out.startDirection = normalized(directionAt(edge, 0));
    out.endDirection = normalized(directionAt(edge, 1));
    if (edge.kind == EdgeKind::quadratic) {
        const Vec2* q = edge.points;
        out.firstLeg = q[1] - q[0];
        out.bend = q[2] - 2.0 * q[1] + q[0];
        out.nearestCubic[0] = dot(out.bend, out.bend);
        out.nearestCubic[1] = 3 * dot(out.firstLeg, out.bend);
        out.nearestCubic[2] = 2 * dot(out.firstLeg, out.firstLeg);
    }
    return out;
}

static void consider(const EdgeSegment& edge, const EdgeConstants& constants, Vec2 p, double t, EdgeDistance& best)
{
    if (!(t >= 0 && t <= 1)) return;
    const Vec2 q = pointAt(edge, t);
    const Vec2 toPoint = p - q;
    const double squared = dot(toPoint, toPoint);
    // Only a candidate that can win needs its tangent and side worked out.
    // One clearly too far is known from its squared distance (the margin
    // covers the rounding of the squares), without the root.
    const double db = std::fabs(best.distance);
    const double reach = db + 1e-9 * std::max(1.0, db);
    if (squared > reach * reach * (1 + 1e-12)) return;
    const double dist = std::sqrt(squared);
    if (dist > reach) return;
    const EdgeDistance candidate = distanceAt(edge, constants, p, t, q, dist);
    if (isCloser(candidate, best)) best = candidate;
}

// Newton steps on (B(t) - p) . B'(t) = 0 from a few starting parameters: a
// cubic's closest point has no closed form worth its cost. The curve is
// written as a t^3 + b t^2 + c t + d once, so each step costs a few
// multiplications.
static void refineCubic(const EdgeSegment& edge, const EdgeConstants& constants, Vec2 p, EdgeDistance& best)
{
    const Vec2* q = edge.points;
    const Vec2 a = (q[3] - q[0]) + 3.0 * (q[1] - q[2]);
    const Vec2 b = 3.0 * (q[0] - 2.0 * q[1] + q[2]);
    const Vec2 c = 3.0 * (q[1] - q[0]);
    const Vec2 d = q[0] - p;
    constexpr int starts = 4;
    constexpr int steps = 5;
    for (int s = 0; s <= starts; ++s) {
        double t = double(s) / starts;
        for (int k = 0; k < steps; ++k) {
            const Vec2 offset = ((t * t * t) * a + (t * t) * b) + (t * c + d);
            const Vec2 d1 = (3 * t * t) * a + (2 * t) * b + c;
            const Vec2 d2 = (6 * t) * a + 2.0 * b;
            const double f = dot(offset, d1);
            const double df = dot(d1, d1) + dot(offset, d2);
            if (df == 0) break;
            const double next = std::clamp(t - f / df, 0.0, 1.0);
            if (next == t) break;
            t = next;
        }
        consider(edge, constants, p, t, best);
    }
}

EdgeDistance signedDistance(const EdgeSegment& edge, Vec2 p)
{
    return signedDistance(edge, edgeConstants(edge), p);
}

EdgeDistance signedDistance(const EdgeSegment& edge, const EdgeConstants& constants, Vec2 p)
{
    EdgeDistance best;
    consider(edge, constants, p, 0, best);
    consider(edge, constants, p, 1, best);
    const Vec2* q = edge.points;
    switch (edge.kind) {
    case EdgeKind::line: {
        const Vec2 d = q[1] - q[0];
        const double len2 = dot(d, d);
        if (len2 > 0) consider(edge, constants, p, dot(p - q[0], d) / len2, best);
        break;
    }
    case EdgeKind::quadratic: {
        // (B(t) - p) . B'(t) = 0 is a cubic in t.
        const Vec2 w = q[0] - p;
        const double* lead = constants.nearestCubic;
        double roots[3];
        const int n = solveCubic(lead[0], lead[1], lead[2] + dot(w, constants.bend), dot(w, constants.firstLeg), roots);
        for (int i = 0; i < n; ++i) consider(edge, constants, p, roots[i], best);
        break;
    }
    case EdgeKind::cubic:
        refineCubic(edge, constants, p, best);
        break;
    }
    return best;
}

double pseudoDistance(const EdgeSegment& edge, Vec2 p, const EdgeDistance& closest)
{
    if (closest.t <= 0) {
        const Vec2 dir = normalized(directionAt(edge, 0));
        const Vec2 toPoint = p - pointAt(edge, 0);
        if (dot(toPoint, dir) < 0) {
            const double perpendicular = cross(dir, toPoint);
            if (std::fabs(perpendicular) <= std::fabs(closest.distance)) return perpendicular;
        }
    } else if (closest.t >= 1) {
        const Vec2 dir = normalized(directionAt(edge, 1));
        const Vec2 toPoint = p - pointAt(edge, 1);
        if (dot(toPoint, dir) > 0) {
            const double perpendicular = cross(dir, toPoint);
            if (std::fabs(perpendicular) <= std::fabs(closest.distance)) return perpendicular;
        }
    }
    return closest.distance;
}

EdgeBox controlBox(const EdgeSegment& edge)
{
    const int n = pointCount(edge.kind);
    EdgeBox box{edge.points[0], edge.points[0]};
    for (int i = 1; i < n; ++i) {
        box.low.x = std::min(box.low.x, edge.points[i].x);
        box.high.x = std::max(box.high.x, edge.points[i].x);
        box.low.y = std::min(box.low.y, edge.points[i].y);
        box.high.y = std::max(box.high.y, edge.points[i].y);
    }
    return box;
}

double distanceLowerBound(const EdgeSegment& edge, Vec2 p)
{
    return boxDistance(controlBox(edge), p);
}

// de Casteljau split of the edge at t into the part before and after.
static void splitAt(const EdgeSegment& edge, double t, EdgeSegment& before, EdgeSegment& after)
{
    const int n = pointCount(edge.kind);
    Vec2 levels[4][4];
    for (int i = 0; i < n; ++i) levels[0][i] = edge.points[i];
    for (int k = 1; k < n; ++k) {
        for (int i = 0; i < n - k; ++i) levels[k][i] = (1 - t) * levels[k - 1][i] + t * levels[k - 1][i + 1];
    }
    before = edge;
    after = edge;
    for (int i = 0; i < n; ++i) {
        before.points[i] = levels[i][0];
        after.points[i] = levels[n - 1 - i][i];
    }
}

void splitInThirds(const EdgeSegment& edge, EdgeSegment parts[3])
{
    EdgeSegment rest;
    splitAt(edge, 1.0 / 3.0, parts[0], rest);
    splitAt(rest, 0.5, parts[1], parts[2]);
}

} // namespace facegen
