/*
 * Measures the outline's bounds, then derives both the texel frame and the em rectangle from one
 * scale and margin, so the two describe the same box.
 */
#include "facegen/field/glyph_box.h"

#include "facegen/outline/shape_cleanup.h"

#include <cmath>

namespace facegen {

double boxMargin(const FaceScale& face)
{
    return face.range / 2 + 2;
}

bool makeGlyphBox(const Shape& shape, double unitsPerEm, const FaceScale& face, GlyphBox& box, std::string& error)
{
    Vec2 low, high;
    if (!outlineBounds(shape, low, high)) {
        error = "the outline is empty";
        return false;
    }
    const double scale = face.emTexels / unitsPerEm;
    const double margin = boxMargin(face);
    // The small tolerance keeps an outline that spans a whole number of
    // texels from gaining a column through rounding noise.
    const double width = std::ceil((high.x - low.x) * scale + 2 * margin - 1e-9);
    const double height = std::ceil((high.y - low.y) * scale + 2 * margin - 1e-9);
    // Negated so that NaN is refused too, before the casts to int below.
    if (!(width <= maxGlyphBoxSide && height <= maxGlyphBoxSide)) {
        error = "the glyph is larger than the atlas allows (" + std::to_string(maxGlyphBoxSide) + " texels a side)";
        return false;
    }
    box.frame.width = int(width);
    box.frame.height = int(height);
    box.frame.scale = scale;
    // In font units: with 1000 units and 64 texels per em and margin 7, low.x = 100 gives 109.375
    // - 100 = 9.375.
    box.frame.translate = {margin / scale - low.x, margin / scale - low.y};
    box.frame.range = face.range;
    box.planeLeft = low.x / unitsPerEm - margin / face.emTexels;
    box.planeBottom = low.y / unitsPerEm - margin / face.emTexels;
    // Taken from the rounded-up width, so the slack ceil adds falls on the right and top.
    box.planeRight = box.planeLeft + width / face.emTexels;
    box.planeTop = box.planeBottom + height / face.emTexels;
    return true;
}

} // namespace facegen
