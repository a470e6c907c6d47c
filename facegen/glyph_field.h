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

/// Most work one glyph may ask for: texels in its box times edges in its
/// outline (each texel measures its distance to each edge). Real glyphs of
/// the character set stay below a tenth of it; a hostile outline beyond it is
/// refused, so one glyph never holds up its thread for long.
constexpr double maxGlyphWork = 32.0e6;

/// Makes the field of an outline in font units. The shape is taken by value:
/// clean-up and colouring change it. False, with a reason in `error`, for an
/// outline with nothing to draw, too large a box or too much work.
bool makeGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, GlyphField& glyph, std::string& error);

} // namespace facegen
