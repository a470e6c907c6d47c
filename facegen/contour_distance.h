#pragma once
// Distances from one point to one coloured contour: per channel the
// pseudo-distance to the nearest edge of that channel, and the true distance.

#include "facegen/shape.h"

namespace facegen {

/// The four distances of one point to one contour, in shape units, positive
/// on the contour's left (inside a counter-clockwise contour).
struct ContourDistance {
    double channels[3] = {0, 0, 0};  ///< red, green, blue pseudo-distances
    double trueDistance = 0;         ///< signed distance to the nearest edge of any colour
};

/// Which edges were nearest for each channel at the previous point; looking
/// at them first lets most other edges be skipped at once, since neighbouring
/// texels mostly share their nearest edges.
struct NearestEdgeHint {
    int edges[3] = {-1, -1, -1};  ///< edge index per channel, -1 for none yet
};

/// Distances from `p` to a non-empty, coloured contour; `hint` is read and
/// updated for the next point.
ContourDistance contourDistance(const Contour& contour, Vec2 p, NearestEdgeHint& hint);

} // namespace facegen
