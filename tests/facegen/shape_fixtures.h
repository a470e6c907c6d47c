#pragma once
// Small outlines with known geometry, in units where one unit is one texel
// in the frames the tests use.

#include "facegen/outline/shape.h"

#include <initializer_list>
#include <vector>

namespace facegen_test {

/// Axis-aligned rectangle from (x0, y0) to (x1, y1), counter-clockwise.
facegen::Contour rectangle(double x0, double y0, double x1, double y1);

/// Circle of eight quadratic arcs (control points on the tangents), counter-clockwise.
facegen::Contour quadraticCircle(double cx, double cy, double radius);

/// A band of constant horizontal width 6 following an S-shaped cubic from
/// (0, 0) to (20, 30), drawn clockwise.
facegen::Contour cubicBand();

/// Two triangles meeting in one point, drawn as one self-crossing contour.
facegen::Contour bowTie();

/// A shape of the given contours.
facegen::Shape shapeOf(std::initializer_list<facegen::Contour> contours);

/// The same contour drawn the other way round (edges in reverse order, each reversed).
facegen::Contour reversed(const facegen::Contour& contour);

/// The corner points of every contour of a shape (where edges meet), for
/// staying clear of them.
std::vector<facegen::Vec2> vertices(const facegen::Shape& shape);

} // namespace facegen_test
