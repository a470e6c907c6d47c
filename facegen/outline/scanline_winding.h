#pragma once
// Which texels the outline fills, decided exactly by the non-zero winding rule
// along each texel row: the sign of the distance field comes from here, not
// from the nearest edge, so overlapping and self-intersecting contours are
// filled as a rasteriser fills them.

#include "facegen/outline/monotone_pieces.h"
#include "facegen/outline/shape.h"

#include <vector>

namespace facegen {

/// One place where the outline crosses a horizontal line.
struct Crossing {
    double x = 0;        ///< where it crosses
    int direction = 0;   ///< +1 where the outline runs upwards, -1 downwards
    int contour = 0;     ///< index of the contour crossing there
};

/// Every crossing of the shape's edges with the line at height `y`, in no
/// particular order. A vertex exactly on the line counts once, by the
/// half-open rule (a piece counts when its lower end is on or below the line
/// and its upper end above), so the counts stay consistent.
void rowCrossings(const Shape& shape, double y, std::vector<Crossing>& crossings);

/// The same for a shape already cut into monotonePieces.
void rowCrossings(const std::vector<MonotonePiece>& pieces, double y, std::vector<Crossing>& crossings);

/// Winding numbers at the points (x, y) for ascending `xs`: `total[i]` for
/// the whole shape and `perContour[c * xs.size() + i]` for contour c alone.
/// A positive winding is a counter-clockwise turn round the point.
void rowWindings(const Shape& shape, double y, const std::vector<double>& xs, std::vector<int>& total,
                 std::vector<int>& perContour, std::vector<Crossing>& scratch);

/// The same for a shape of `contours` contours already cut into
/// monotonePieces.
void rowWindings(const std::vector<MonotonePiece>& pieces, std::size_t contours, double y,
                 const std::vector<double>& xs, std::vector<int>& total, std::vector<int>& perContour,
                 std::vector<Crossing>& scratch);

/// Winding number of the whole shape at `p`, from its monotonePieces.
/// `crossingsWorkedOut` gets how many crossings had to be found along a
/// curve (the rest are told by the pieces' boxes alone).
int windingAt(const std::vector<MonotonePiece>& pieces, Vec2 p, int& crossingsWorkedOut);

} // namespace facegen
