#pragma once
// Makes an outline safe for the field generator: outlines from fonts (and
// from tests) may hold open contours, edges of no length and contours that
// enclose nothing, none of which the later steps should have to guard against.

#include "facegen/outline/shape.h"

namespace facegen {

/// Closes every open contour with a line back to its start, removes edges
/// whose points all coincide, and removes contours left without edges or
/// filling no area of their own (drawn there and back).
/// Also joins each edge's start to the previous edge's end where they
/// differ only by rounding.
void cleanUpShape(Shape& shape);

/// Area enclosed by a contour, positive when it runs counter-clockwise
/// (y up). Curves count exactly through their control polygon's formula.
double signedArea(const Contour& contour);

/// Smallest box holding the outline itself (curve extrema included, control
/// points off the curve not); false when the shape has no edges.
bool outlineBounds(const Shape& shape, Vec2& lowest, Vec2& highest);

} // namespace facegen
