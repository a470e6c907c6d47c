#pragma once
// The exact signed distance from a point to a whole outline: how far the
// nearest edge is, on the side the non-zero fill puts the point. Too slow to
// make a field of, it referees the few places where the field's channels are
// suspected of drawing something the outline does not have.

#include "facegen/outline/edge_math.h"
#include "facegen/outline/monotone_pieces.h"
#include "facegen/outline/scanline_winding.h"
#include "facegen/outline/shape.h"

#include <vector>

namespace facegen {

/// Distance from `p` to the nearest edge of `shape`, shape units, positive
/// where the outline fills (non-zero winding). Edges buried inside an overlap
/// count too, so there the distance may be smaller than the true one.
/// `scratch` is working memory kept between calls.
double signedDistanceToOutline(const Shape& shape, Vec2 p, std::vector<Crossing>& scratch);

/// An outline made ready for many distance queries.
struct PreparedOutline {
    const Shape* shape = nullptr;          ///< the outline (owned elsewhere, unchanged while this is used)
    std::vector<MonotonePiece> pieces;     ///< its monotonePieces, for the winding
    std::vector<EdgeConstants> constants;  ///< constants of every edge, contour after contour
};

/// `shape` made ready for many distance queries.
PreparedOutline prepareOutline(const Shape& shape);

/// Steps (edge_math.h) of looking at one edge's box, or at one monotone
/// piece's, in a query.
constexpr double queryLookWork = 2;

/// Steps of measuring one edge exactly in a query, per measureWork: without
/// the field generator's hints every measurement is made in full.
constexpr double queryMeasureWork = 10;

/// Steps of finding where a monotone piece crosses the query's row (a
/// search along the curve) for its winding.
constexpr double queryCrossingWork = 20;

/// signedDistanceToOutline for a prepared outline: the same value to the bit.
/// Adds the query's work to `work`, in steps: queryLookWork for every edge
/// and monotone piece, queryMeasureWork times measureWork for every edge
/// measured, queryCrossingWork for every crossing searched for.
double signedDistanceToOutline(const PreparedOutline& outline, Vec2 p, double& work);

} // namespace facegen
