#pragma once
// Outlines traced as polygons on a fine integer grid, the form in which
// overlapping contours are merged: with whole-number coordinates every
// orientation test is exact, so pieces that meet are found to meet.

#include "facegen/outline/shape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace facegen {

/// A vertex on the grid, in grid steps.
struct GridPoint {
    std::int64_t x = 0;  ///< horizontal coordinate, grid steps
    std::int64_t y = 0;  ///< vertical coordinate, grid steps
};

inline bool operator==(GridPoint a, GridPoint b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(GridPoint a, GridPoint b) { return !(a == b); }

/// Twice the signed area of the triangle a, b, c: positive when c lies left of a→b.
inline std::int64_t orientation(GridPoint a, GridPoint b, GridPoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// One closed polygon: the last vertex joins the first.
using GridPolygon = std::vector<GridPoint>;

/// Grid steps per font unit.
constexpr double gridStepsPerUnit = 64;

/// Largest coordinate accepted, grid steps: keeps every product of the exact
/// tests within 64 bits.
constexpr double maxGridCoordinate = 268435456.0;  // 2^28

/// Traces every contour as a polygon: lines by their end points, curves
/// through points spaced so that the chord strays from the curve by about
/// `tolerance` shape units at most; vertices rounded to the grid, repeated
/// vertices dropped. False, leaving `polygons` incomplete, when the trace
/// would take more than `maxVertices` vertices or leave the grid's range.
/// `edgeOfSide` gets, per polygon, the edge each side was traced from
/// (the side from vertex k to k + 1, the last one closing the polygon),
/// edges numbered through the shape's contours in order.
bool traceOnGrid(const Shape& shape, double tolerance, std::size_t maxVertices, std::vector<GridPolygon>& polygons,
                 std::vector<std::vector<std::size_t>>& edgeOfSide);

/// Twice the signed area of a polygon, grid steps squared (a sum too large
/// for whole numbers on a hostile outline, hence floating point).
double doubledArea(const GridPolygon& polygon);

} // namespace facegen
