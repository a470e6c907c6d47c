/*
 * Measures a point against one contour by visiting the previous point's winning edges first, then
 * the rest. Each visit can tighten the per-channel bests, which lets later edges be skipped on
 * their lower bound alone. The winners go back into the hint as indices, so a hint belongs to one
 * contour.
 */
#include "facegen/contour_distance.h"

#include "facegen/edge_math.h"

#include <algorithm>
#include <cmath>

namespace facegen {

ContourDistance contourDistance(const Contour& contour, Vec2 p, NearestEdgeHint& hint)
{
    EdgeDistance best[3];
    int bestEdge[3] = {-1, -1, -1};
    EdgeDistance nearest;
    const int count = int(contour.edges.size());
    auto visit = [&](int index) {
        const EdgeSegment& edge = contour.edges[std::size_t(index)];
        // An edge whose control box is farther than every channel's current
        // nearest edge cannot win any of them.
        const double farthest = std::max({std::fabs(best[0].distance), std::fabs(best[1].distance),
                                          std::fabs(best[2].distance)});
        if (distanceLowerBound(edge, p) > farthest) return;
        const EdgeDistance d = signedDistance(edge, p);
        // Skipping cannot lose the true nearest edge: a skipped edge is farther than every
        // channel's best, and this one is at least as close as those.
        if (isCloser(d, nearest)) nearest = d;
        for (int k = 0; k < 3; ++k) {
            if ((edge.color & (1u << k)) && isCloser(d, best[k])) {
                best[k] = d;
                bestEdge[k] = index;
            }
        }
    };
    int hinted[3];
    int hintedCount = 0;
    for (int k = 0; k < 3; ++k) {
        const int e = hint.edges[k];
        // Hints {4, 4, 7} visit edges 4 and 7 once each; -1 and out-of-range indices are dropped.
        if (e < 0 || e >= count || std::find(hinted, hinted + hintedCount, e) != hinted + hintedCount) continue;
        hinted[hintedCount++] = e;
        visit(e);
    }
    for (int e = 0; e < count; ++e) {
        if (std::find(hinted, hinted + hintedCount, e) == hinted + hintedCount) visit(e);
    }
    ContourDistance out;
    out.trueDistance = nearest.distance;
    for (int k = 0; k < 3; ++k) {
        hint.edges[k] = bestEdge[k];
        // A channel that no edge carries still has -1 here and takes the true distance.
        out.channels[k] = bestEdge[k] >= 0
                              ? pseudoDistance(contour.edges[std::size_t(bestEdge[k])], p, best[k])
                              : nearest.distance;
    }
    return out;
}

} // namespace facegen
