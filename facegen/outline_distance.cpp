/*
 * Combines the distance to the nearest edge with a sign taken from the winding of the row through
 * the point.
 */
#include "facegen/outline_distance.h"

#include "facegen/edge_math.h"

#include <cmath>

namespace facegen {

double signedDistanceToOutline(const Shape& shape, Vec2 p, std::vector<Crossing>& scratch)
{
    // Stays at this value when the shape has no edges, so the result is then -1e300.
    double nearest = 1e300;
    for (const Contour& contour : shape.contours) {
        for (const EdgeSegment& edge : contour.edges) {
            if (distanceLowerBound(edge, p) >= nearest) continue;
            nearest = std::min(nearest, std::fabs(signedDistance(edge, p).distance));
        }
    }
    rowCrossings(shape, p.y, scratch);
    int winding = 0;
    for (const Crossing& c : scratch) {
        if (c.x > p.x) winding += c.direction;
    }
    return winding != 0 ? nearest : -nearest;
}

} // namespace facegen
