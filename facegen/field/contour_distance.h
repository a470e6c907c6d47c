#pragma once
// Distances from one point to one coloured contour: per channel the
// pseudo-distance to the nearest edge of that channel, and the true distance.

#include "facegen/outline/edge_math.h"
#include "facegen/outline/shape.h"

#include <vector>

namespace facegen {

/// The four distances of one point to one contour, in shape units, positive
/// on the contour's left (inside a counter-clockwise contour).
struct ContourDistance {
    double channels[3] = {0, 0, 0};  ///< red, green, blue pseudo-distances
    double trueDistance = 0;         ///< signed distance to the nearest edge of any colour
};

/// What the previous point learned about one contour. Its nearest edges per
/// channel are looked at first, and every edge's distance from it bounds the
/// edge's distance from the next point: together they let most edges be
/// skipped at once, since neighbouring texels mostly share their nearest
/// edges and move away from the others by no more than the step between them.
struct NearestEdgeHint {
    int edges[3] = {-1, -1, -1};     ///< edge index per channel, -1 for none yet
    std::vector<EdgeBox> boxes;      ///< control box of each edge, filled on first use
    std::vector<EdgeConstants> constants;  ///< constants of each edge, filled on first use
    std::vector<EdgeColor> colors;   ///< colour of each edge, beside the boxes for a quick pass
    std::vector<double> reserves;    ///< per edge, a distance it keeps from `from`, plus `travelled`
    double travelled = 0;            ///< distance covered by all the points so far, rounded up
    Vec2 from;                       ///< the latest point
};

/// The edges of one contour nearest to a point: per channel, and of any
/// colour.
struct NearestEdges {
    EdgeDistance channel[3];            ///< nearest edge feeding each channel
    int channelEdge[3] = {-1, -1, -1};  ///< its index, -1 for a channel no edge feeds
    EdgeDistance any;                   ///< nearest edge of any colour, its distance the true one
};

/// The nearest edges of a non-empty, coloured contour to `p`; `hint` is read
/// and updated for the next point, and must only ever be used with this
/// contour.
NearestEdges nearestEdges(const Contour& contour, Vec2 p, NearestEdgeHint& hint);

/// Distances from `p` to the contour whose nearest edges to `p` are
/// `nearest`. Only the contour a texel takes its values from needs them.
ContourDistance contourDistance(const Contour& contour, Vec2 p, const NearestEdges& nearest);

} // namespace facegen
