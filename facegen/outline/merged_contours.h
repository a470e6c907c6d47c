#pragma once
// The loops of a merged outline turned back into contours. The merge works
// on fine polylines, but a curve of the font that no other contour cut or
// covered comes through the merge whole: its run of polyline sides is put
// back as the curve itself. The field then follows the font's own curve,
// and costs a fraction of what a run of hundreds of short lines would.

#include "facegen/outline/polygon_pieces.h"
#include "facegen/outline/shape.h"

#include <cstddef>
#include <vector>

namespace facegen {

/// A piece of the merged outline, ink on its left.
struct BoundaryPiece {
    std::size_t from = 0;   ///< vertex it starts at
    std::size_t to = 0;     ///< vertex it ends at
    std::size_t piece = 0;  ///< the cut piece it runs along
};

/// What the merge started from and found.
struct MergedLoops {
    const Shape* original = nullptr;                             ///< the outline that was traced
    const std::vector<GridPolygon>* traced = nullptr;            ///< its polygons
    const std::vector<std::vector<std::size_t>>* edgeOfSide = nullptr;  ///< per polygon side, its edge's number
    const PolygonPieces* cut = nullptr;                          ///< the polygons cut at their crossings
    const std::vector<BoundaryPiece>* boundary = nullptr;        ///< the pieces bounding the ink
    const std::vector<std::vector<std::size_t>>* loops = nullptr;  ///< boundary pieces in order round each loop
};

/// Contours of the loops: runs of sides traced from one curve that the
/// merge kept whole and in order become that curve again (its ends on the
/// grid), other pieces lines, with lines that run straight on joined.
/// False when they would take more than `maxEdges` edges.
bool contoursOfLoops(const MergedLoops& merged, std::size_t maxEdges, Shape& out);

} // namespace facegen
