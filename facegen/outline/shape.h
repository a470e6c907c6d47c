#pragma once
// Glyph outlines as plain records: a shape is a list of closed contours, a
// contour a chain of edge segments (line, quadratic or cubic Bézier), in font
// units with y up. Every later step (colouring, distance field) works on these,
// so the FreeType reader is the only code that knows FreeType's types.

#include <vector>

namespace facegen {

/// A point or a vector in the plane.
struct Vec2 {
    double x = 0;  ///< horizontal coordinate, growing to the right
    double y = 0;  ///< vertical coordinate, growing upwards
};

/// Degree of an edge segment.
enum class EdgeKind {
    line,       ///< two points
    quadratic,  ///< three points: start, control, end
    cubic,      ///< four points: start, two controls, end
};

/// Channels an edge contributes to, as a bit set: red 1, green 2, blue 4.
enum EdgeColor : unsigned {
    colorBlack = 0,    ///< no channel (only before colouring)
    colorRed = 1,      ///< red channel only
    colorGreen = 2,    ///< green channel only
    colorYellow = 3,   ///< red and green
    colorBlue = 4,     ///< blue channel only
    colorMagenta = 5,  ///< red and blue
    colorCyan = 6,     ///< green and blue
    colorWhite = 7,    ///< all three channels
};

/// One edge of a contour.
struct EdgeSegment {
    EdgeKind kind = EdgeKind::line;    ///< how many of `points` are used
    Vec2 points[4];                    ///< start, controls, end (line: 0 and 1; quadratic: 0 to 2)
    EdgeColor color = colorWhite;      ///< channels this edge feeds
};

/// A closed chain of edges: each edge starts where the previous one ends, the
/// last one ends where the first starts.
struct Contour {
    std::vector<EdgeSegment> edges;  ///< in drawing order
};

/// A glyph outline, filled by the non-zero winding rule.
struct Shape {
    std::vector<Contour> contours;  ///< in drawing order
};

/// Number of points an edge of this kind uses.
inline int pointCount(EdgeKind kind)
{
    return kind == EdgeKind::line ? 2 : kind == EdgeKind::quadratic ? 3 : 4;
}

/// The edge's first point.
inline Vec2 startPoint(const EdgeSegment& edge)
{
    return edge.points[0];
}

/// The edge's last point.
inline Vec2 endPoint(const EdgeSegment& edge)
{
    return edge.points[pointCount(edge.kind) - 1];
}

/// A line edge from `a` to `b`.
inline EdgeSegment lineEdge(Vec2 a, Vec2 b)
{
    EdgeSegment e;
    e.kind = EdgeKind::line;
    e.points[0] = a;
    e.points[1] = b;
    return e;
}

/// A quadratic edge from `a` through control `c` to `b`.
inline EdgeSegment quadraticEdge(Vec2 a, Vec2 c, Vec2 b)
{
    EdgeSegment e;
    e.kind = EdgeKind::quadratic;
    e.points[0] = a;
    e.points[1] = c;
    e.points[2] = b;
    return e;
}

/// A cubic edge from `a` through controls `c1`, `c2` to `b`.
inline EdgeSegment cubicEdge(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b)
{
    EdgeSegment e;
    e.kind = EdgeKind::cubic;
    e.points[0] = a;
    e.points[1] = c1;
    e.points[2] = c2;
    e.points[3] = b;
    return e;
}

} // namespace facegen
