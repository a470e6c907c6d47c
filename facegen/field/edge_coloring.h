#pragma once
// Assigns each edge the channels it feeds. A multi-channel field keeps a
// corner sharp only where the two edges meeting there feed different
// channel sets that still share one channel: the shared channel runs smoothly
// round the corner, the two others each see only one edge and cross at the
// corner's tip, and the median of the three follows the sharp outline.

#include "facegen/outline/shape.h"

namespace facegen {

/// Default corner threshold: edges whose tangents turn by more than about
/// 8 degrees where they meet form a corner (the sine of the turn exceeds
/// this, or the tangents point apart).
constexpr double defaultCornerSine = 0.141;

/// Colours every edge of the shape: smooth contours white; a contour with one
/// corner in three parts (split into more edges where it has fewer than
/// three); otherwise the colour changes at every corner among yellow, cyan
/// and magenta, never repeating across a corner, the wrap-around included.
/// A run of edges between two corners shorter than `shortestRun` (shape
/// units) keeps the colour of the run before it: the field cannot hold a
/// detail that small, and a colour of its own would let the run's extended
/// line rule a channel far beyond it. Expects a shape that cleanUpShape has
/// passed.
void colorEdges(Shape& shape, double cornerSine = defaultCornerSine, double shortestRun = 0);

/// True when the tangent `into` (arriving) and `outOf` (leaving) make a corner.
bool isCorner(Vec2 into, Vec2 outOf, double cornerSine);

} // namespace facegen
