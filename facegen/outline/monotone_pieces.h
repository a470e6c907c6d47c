#pragma once
// The outline cut where its edges turn up or down, so that each piece crosses
// a horizontal line at most once. Cut once per shape: a row then only tests
// heights, and solves for where a piece crosses it only when that place
// matters.

#include "facegen/outline/shape.h"

#include <vector>

namespace facegen {

/// A stretch of one edge along which y only rises or only falls.
struct MonotonePiece {
    const EdgeSegment* edge = nullptr;  ///< the edge the piece is cut from (owned by the shape)
    double from = 0;                    ///< curve parameter where the piece starts
    double to = 1;                      ///< curve parameter where it ends
    double startY = 0;                  ///< height at `from`
    double endY = 0;                    ///< height at `to`
    double low = 0;                     ///< lower of the two heights
    double high = 0;                    ///< higher of the two heights
    double left = 0;                    ///< least x of the edge's points, less a rounding margin
    double right = 0;                   ///< greatest x of the edge's points, plus a rounding margin
    int contour = 0;                    ///< index of the contour the edge belongs to
};

/// The pieces of every edge of the shape, in drawing order; pieces without
/// height are left out, since no row crosses them. They point into `shape`,
/// which must outlive them unchanged.
std::vector<MonotonePiece> monotonePieces(const Shape& shape);

/// True when the piece crosses the line at height y, by the half-open rule:
/// its lower end on or below the line and its upper end above.
inline bool crossesRow(const MonotonePiece& piece, double y)
{
    return piece.low <= y && y < piece.high;
}

/// +1 for a piece running upwards, -1 downwards.
inline int pieceDirection(const MonotonePiece& piece)
{
    return piece.endY > piece.startY ? 1 : -1;
}

/// Where a piece that crosses the line at height y does so.
double crossingX(const MonotonePiece& piece, double y);

} // namespace facegen
