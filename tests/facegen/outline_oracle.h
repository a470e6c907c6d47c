#pragma once
// An independent reference for distances and inside tests: the outline cut
// into many short straight pieces, measured by brute force.

#include "facegen/outline/shape.h"

#include <vector>

namespace facegen_test {

/// A shape as closed polygons.
struct Polygons {
    std::vector<std::vector<facegen::Vec2>> rings;  ///< one closed ring of points per contour
};

/// Samples every edge at `steps` equal parameter steps (lines once).
Polygons flatten(const facegen::Shape& shape, int steps = 400);

/// Non-zero winding number of the polygons round `p`.
int winding(const Polygons& polygons, facegen::Vec2 p);

/// Unsigned distance from `p` to the nearest polygon piece.
double distanceToOutline(const Polygons& polygons, facegen::Vec2 p);

/// Distance with the sign of the fill: positive inside (non-zero winding).
double signedDistance(const Polygons& polygons, facegen::Vec2 p);

} // namespace facegen_test
