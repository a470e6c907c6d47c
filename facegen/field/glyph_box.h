#pragma once
// The box a glyph's field fills in the atlas: the smallest whole-texel
// rectangle holding the outline plus a margin on every side, placed so that
// the outline's left and bottom lie exactly one margin in from the box's.
// The embedded faces' boxes are made the same way, so a glyph made here lines
// up with the glyph records the text renderer reads.

#include "facegen/field/distance_field.h"
#include "facegen/field/face_scale.h"

#include <string>

namespace facegen {

/// Widest or tallest glyph box accepted, texels: the atlas is 1024 wide.
constexpr int maxGlyphBoxSide = 1024;

/// Margin around the outline, texels: half the range plus two, so the field
/// fades to its outer value inside the box and a bilinear sample at the
/// box's edge never reaches the outline's ramp.
double boxMargin(const FaceScale& face);

/// One glyph's box in atlas texels and in em (from the pen position, y up).
struct GlyphBox {
    FieldFrame frame;        ///< texel size and placement of the outline in the box
    double planeLeft = 0;    ///< left edge, em
    double planeBottom = 0;  ///< bottom edge, em
    double planeRight = 0;   ///< right edge, em
    double planeTop = 0;     ///< top edge, em
};

/// Computes the box of a non-empty outline in font units. False, with a
/// reason in `error`, when the box would exceed maxGlyphBoxSide.
bool makeGlyphBox(const Shape& shape, double unitsPerEm, const FaceScale& face, GlyphBox& box,
                  std::string& error);

} // namespace facegen
