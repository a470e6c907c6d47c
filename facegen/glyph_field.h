#pragma once
// One glyph from outline to atlas texels: clean-up, colouring, box, field,
// error correction and encoding in the order they depend on each other.

#include "facegen/glyph_box.h"

#include <cstdint>
#include <string>
#include <vector>

namespace facegen {

/// A finished glyph field.
struct GlyphField {
    GlyphBox box;                     ///< where it goes and what it covers
    std::vector<std::uint8_t> rgba;   ///< box.frame.width × height texels, RGBA, bottom row first
};

/// Makes the field of an outline in font units. The shape is taken by value:
/// clean-up and colouring change it. False, with a reason in `error`, for an
/// outline with nothing to draw or too large a box.
bool makeGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, GlyphField& glyph, std::string& error);

} // namespace facegen
