#pragma once
// Geometry of one edge segment: points, tangents, the closest point to a
// given point and the signed distances the field is made of.

#include "facegen/outline/shape.h"
#include "facegen/outline/vector_math.h"

#include <algorithm>
#include <cmath>

namespace facegen {

/// Where a point lies relative to one edge.
struct EdgeDistance {
    double distance = 1e300;    ///< signed distance to the closest point; positive on the edge's left
    double orthogonality = 0;   ///< |sin| of the angle between the tangent there and the way to the point
    double t = 0;               ///< curve parameter of the closest point, 0 to 1
};

/// Point of the edge at parameter t (0 = start, 1 = end).
inline Vec2 pointAt(const EdgeSegment& edge, double t)
{
    const Vec2* p = edge.points;
    const double u = 1 - t;
    switch (edge.kind) {
    case EdgeKind::line:
        return u * p[0] + t * p[1];
    case EdgeKind::quadratic:
        return (u * u) * p[0] + (2 * u * t) * p[1] + (t * t) * p[2];
    case EdgeKind::cubic:
        break;
    }
    return (u * u * u) * p[0] + (3 * u * u * t) * p[1] + (3 * u * t * t) * p[2] + (t * t * t) * p[3];
}

/// Height of the edge at t: the y of pointAt, worked out by the same
/// operations so the two agree to the last bit, without the x.
inline double heightAt(const EdgeSegment& edge, double t)
{
    const Vec2* p = edge.points;
    const double u = 1 - t;
    switch (edge.kind) {
    case EdgeKind::line:
        return u * p[0].y + t * p[1].y;
    case EdgeKind::quadratic:
        return (u * u) * p[0].y + (2 * u * t) * p[1].y + (t * t) * p[2].y;
    case EdgeKind::cubic:
        break;
    }
    return (u * u * u) * p[0].y + (3 * u * u * t) * p[1].y + (3 * u * t * t) * p[2].y + (t * t * t) * p[3].y;
}

/// First derivative at t.
Vec2 derivativeAt(const EdgeSegment& edge, double t);

/// The direction the edge runs in at t, never (0, 0) for an edge with any
/// length: where the derivative vanishes (a control point on an end point)
/// the direction towards the next distinct control point is taken.
Vec2 directionAt(const EdgeSegment& edge, double t);

/// True when every point of the edge coincides (it draws nothing).
bool isDegenerate(const EdgeSegment& edge);

/// Values of an edge that its distance from every point needs, worked out
/// once per edge.
struct EdgeConstants {
    Vec2 startDirection;  ///< normalized direction at the start (directionAt t = 0)
    Vec2 endDirection;    ///< normalized direction at the end (directionAt t = 1)
    Vec2 firstLeg;        ///< quadratic: control point less start
    Vec2 bend;            ///< quadratic: end less twice the control point plus start
    double nearestCubic[3] = {0, 0, 0};  ///< quadratic: the leading three coefficients of the nearest-point cubic
};

/// The constants of an edge.
EdgeConstants edgeConstants(const EdgeSegment& edge);

/// Closest point of the edge to `p` and the signed distance to it. At the
/// ends the sign comes from the tangent there, so two edges meeting at a
/// corner can disagree; `orthogonality` lets the caller prefer the edge the
/// point faces squarely.
EdgeDistance signedDistance(const EdgeSegment& edge, Vec2 p);

/// The same, with the edge's constants at hand: the same result to the bit.
EdgeDistance signedDistance(const EdgeSegment& edge, const EdgeConstants& constants, Vec2 p);

/// True when `a` is nearer than `b`; at equal distances (a corner shared by
/// two edges) the edge the point faces more squarely wins, since its sign is
/// the one to trust.
inline bool isCloser(const EdgeDistance& a, const EdgeDistance& b)
{
    const double da = std::fabs(a.distance);
    const double db = std::fabs(b.distance);
    const double tolerance = 1e-9 * std::max(1.0, db);
    if (da < db - tolerance) return true;
    if (da > db + tolerance) return false;
    return a.orthogonality > b.orthogonality;
}

/// The distance of `p` to the edge extended along its end tangents: where the
/// closest point is an end and `p` lies beyond it, the perpendicular distance
/// to the tangent line there (never farther than the true distance). This is
/// what keeps corners sharp when channels from different edges are combined.
double pseudoDistance(const EdgeSegment& edge, Vec2 p, const EdgeDistance& closest);

/// A box with sides along the axes.
struct EdgeBox {
    Vec2 low;   ///< least x and y
    Vec2 high;  ///< greatest x and y
};

/// The box around the edge's control points, which holds the whole edge.
EdgeBox controlBox(const EdgeSegment& edge);

/// Distance from `p` to the box (0 inside it): a lower bound of the distance
/// to anything in the box.
inline double boxDistance(const EdgeBox& box, Vec2 p)
{
    const double dx = std::max({box.low.x - p.x, 0.0, p.x - box.high.x});
    const double dy = std::max({box.low.y - p.y, 0.0, p.y - box.high.y});
    return std::sqrt(dx * dx + dy * dy);
}

/// Lower bound of the distance from `p` to any point of the edge (the
/// distance to the box around its control points).
double distanceLowerBound(const EdgeSegment& edge, Vec2 p);

/// What measuring an edge's distance from a point costs, relative to a line,
/// by EdgeKind: a quadratic's nearest point is a root of a cubic, a cubic's
/// is refined from several starts. The bounds on one glyph's work count in
/// steps of one line edge measured from one texel by the field generator (a
/// few nanoseconds natively) and weigh every edge with this.
constexpr double measureWork[3] = {1, 4, 8};

/// measureWork of the edge's kind.
inline double measureWorkOf(const EdgeSegment& edge)
{
    return measureWork[int(edge.kind)];
}

/// The edge cut at parameters 1/3 and 2/3 into three edges of the same kind.
void splitInThirds(const EdgeSegment& edge, EdgeSegment parts[3]);

} // namespace facegen
