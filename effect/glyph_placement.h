#pragma once
// Where the glyphs of the shown name land in the frame: the laid-out quads
// scaled and moved by the fit, then by the transition's zoom and glitch.

#include "effect/name_fit.h"
#include "effect/transitions.h"
#include "text/glyph_quad.h"

#include <cstdint>
#include <vector>

namespace lettora {

/// One glyph quad in output pixels, as the letter pass draws it.
struct PlacedGlyph {
    float left;          ///< x of the layout box's left edge (x0), after zoom and glitch
    float right;         ///< x of its right edge (x1); left of `left` when the fit mirrors the name
    float bottom;        ///< y of its bottom edge (y0), after zoom
    float top;           ///< y of its top edge (y1)
    float s0;            ///< atlas rectangle, texture coordinates at (left, bottom)
    float t0;            ///< ...
    float s1;            ///< ... and at (right, top)
    float t1;            ///< ...
    float visible;       ///< 1 when the wipe shows the glyph, 0 when it hides it
    int32_t charIndex;   ///< code-point position in the name
    uint32_t codepoint;  ///< the name's character
    int32_t glyphIndex;  ///< the glyph drawn: its entry in the face's table
    const fonts::GlyphRecord* faceGlyphs;   ///< the table of the face that laid it out
};

/// Places every quad of `quads` in a frame `width` pixels wide: the wipe tests
/// the fitted centre, then zoom and glitch move the corners. `out` is cleared first.
void placeGlyphs(const std::vector<text::GlyphQuad>& quads, const NameFit& fit, const LetterTransition& transition,
                 float nameAge, float width, std::vector<PlacedGlyph>& out);

} // namespace lettora
