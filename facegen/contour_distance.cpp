#include "facegen/contour_distance.h"

#include "facegen/edge_math.h"

#include <algorithm>
#include <cmath>

namespace facegen {

ContourDistance contourDistance(const Contour& contour, Vec2 p)
{
    EdgeDistance best[3];
    const EdgeSegment* bestEdge[3] = {nullptr, nullptr, nullptr};
    EdgeDistance nearest;
    for (const EdgeSegment& edge : contour.edges) {
        // An edge whose control box is farther than every channel's current
        // nearest edge cannot win any of them.
        const double farthest = std::max({std::fabs(best[0].distance), std::fabs(best[1].distance),
                                          std::fabs(best[2].distance)});
        if (distanceLowerBound(edge, p) > farthest) continue;
        const EdgeDistance d = signedDistance(edge, p);
        if (isCloser(d, nearest)) nearest = d;
        for (int k = 0; k < 3; ++k) {
            if ((edge.color & (1u << k)) && isCloser(d, best[k])) {
                best[k] = d;
                bestEdge[k] = &edge;
            }
        }
    }
    ContourDistance out;
    out.trueDistance = nearest.distance;
    for (int k = 0; k < 3; ++k) {
        out.channels[k] = bestEdge[k] ? pseudoDistance(*bestEdge[k], p, best[k]) : nearest.distance;
    }
    return out;
}

} // namespace facegen
