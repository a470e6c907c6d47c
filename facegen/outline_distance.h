#pragma once
// The exact signed distance from a point to a whole outline: how far the
// nearest edge is, on the side the non-zero fill puts the point. Too slow to
// make a field of, it referees the few places where the field's channels are
// suspected of drawing something the outline does not have.

#include "facegen/scanline_winding.h"
#include "facegen/shape.h"

#include <vector>

namespace facegen {

/// Distance from `p` to the nearest edge of `shape`, shape units, positive
/// where the outline fills (non-zero winding). Edges buried inside an overlap
/// count too, so there the distance may be smaller than the true one.
/// `scratch` is working memory kept between calls.
double signedDistanceToOutline(const Shape& shape, Vec2 p, std::vector<Crossing>& scratch);

} // namespace facegen
