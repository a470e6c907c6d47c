#pragma once
// Some fonts carry tracing noise: an edge of a font unit or two at which the
// outline turns back on itself, sometimes crossing the edge before it into a
// reversed micro-loop far too small to see. Off the end of such an edge the
// edge is the nearest one and its reversed direction flips the channels of
// the texels there, a speck inside the ink that error correction cannot
// tell from a real corner. Such edges are dropped before colouring, when the
// outline runs on smoothly without them; the outline moves by less than the
// edge's length. The embedded atlases were made with the same rule, so the
// two kinds of face agree on these glyphs.

#include "facegen/outline/shape.h"

namespace facegen {

/// Removes from every contour the edges shorter than `maxLength` (control
/// polygon length, shape units) at which the outline turns by more than a
/// right angle, where the outline turns by less without them. An edge whose
/// removal would still leave a turn-back belongs to a real spike or sharp
/// corner and stays; no contour is cut below three edges. Returns how many
/// edges were removed.
int removeTurnBacks(Shape& shape, double maxLength);

} // namespace facegen
