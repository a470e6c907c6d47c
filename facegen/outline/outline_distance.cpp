/*
 * Takes the least distance from the point to the edges, then gives it a sign from the winding
 * there. One form works from the bare shape; the other reuses what prepareOutline computed once
 * and tallies the query's cost.
 */
#include "facegen/outline/outline_distance.h"

#include <cmath>

namespace facegen {

double signedDistanceToOutline(const Shape& shape, Vec2 p, std::vector<Crossing>& scratch)
{
    // Stays 1e300 in size when the shape has no edges.
    double nearest = 1e300;
    for (const Contour& contour : shape.contours) {
        for (const EdgeSegment& edge : contour.edges) {
            // The bound can't beat the nearest so far, so the exact measurement is skipped.
            if (distanceLowerBound(edge, p) >= nearest) continue;
            nearest = std::min(nearest, std::fabs(signedDistance(edge, p).distance));
        }
    }
    rowCrossings(shape, p.y, scratch);
    int winding = 0;
    for (const Crossing& c : scratch) {
        // Counts crossings strictly right of p: directions +1 and +1 give 2, filled; +1 and -1
        // give 0, outside.
        if (c.x > p.x) winding += c.direction;
    }
    return winding != 0 ? nearest : -nearest;
}

PreparedOutline prepareOutline(const Shape& shape)
{
    PreparedOutline out;
    out.shape = &shape;
    out.pieces = monotonePieces(shape);
    for (const Contour& contour : shape.contours) {
        for (const EdgeSegment& edge : contour.edges) out.constants.push_back(edgeConstants(edge));
    }
    return out;
}

double signedDistanceToOutline(const PreparedOutline& outline, Vec2 p, double& work)
{
    double nearest = 1e300;
    double measured = 0;
    std::size_t index = 0;
    for (const Contour& contour : outline.shape->contours) {
        for (const EdgeSegment& edge : contour.edges) {
            // Advances even for skipped edges, keeping constants in step with prepareOutline's
            // order.
            const EdgeConstants& constants = outline.constants[index++];
            if (distanceLowerBound(edge, p) >= nearest) continue;
            nearest = std::min(nearest, std::fabs(signedDistance(edge, constants, p).distance));
            measured += measureWorkOf(edge);
        }
    }
    int crossings = 0;
    const int winding = windingAt(outline.pieces, p, crossings);
    work += queryLookWork * double(index + outline.pieces.size()) + queryMeasureWork * measured +
            queryCrossingWork * crossings;
    return winding != 0 ? nearest : -nearest;
}

} // namespace facegen
