#pragma once
// Overlapping contours (a bar laid over a stem, an accent or horn touching
// its letter, a font's own overlapping strokes) are filled by the non-zero
// rule, but the field generator would see the buried edges as outline and
// round the corners where two contours meet. Such an outline is replaced by
// the outline of the area it fills: its contours traced as fine polylines
// and merged. The embedded atlases were made the same way.

#include "facegen/outline/shape.h"

#include <cstddef>

namespace facegen {

/// Most polyline vertices an outline is traced with before it is merged:
/// the merge's cost grows with the square of the pieces, so an outline that
/// needs more keeps its overlaps.
constexpr std::size_t maxMergedVertices = 6000;

/// What mergeOverlaps found and did.
enum class OverlapMerge {
    none,    ///< no contours overlap; the outline is as it was
    merged,  ///< contours overlapped; the outline now bounds the area they fill
    kept,    ///< too large or too tangled to check or merge within the limits; the outline is as it was
};

/// When the outline's non-zero fill differs from its even-odd fill or from
/// its signed area (contours that overlap, or one that crosses itself into
/// a reversed loop), replaces it by line contours, counter-clockwise around
/// the ink, bounding exactly the area the non-zero rule fills; curves are
/// traced to about `unitsPerEm` / 4096. An outline that would take more
/// than `maxEdges` edges merged, or that cannot be merged cleanly, is kept.
OverlapMerge mergeOverlaps(Shape& shape, double unitsPerEm, std::size_t maxEdges);

} // namespace facegen
