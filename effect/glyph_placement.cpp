/*
 * Turns each layout quad into one output-pixel glyph, in the same order. Glyphs the wipe hides are
 * still emitted with a zero flag, so entries match the quads one to one.
 */
#include "effect/glyph_placement.h"

namespace lettora {

void placeGlyphs(const std::vector<text::GlyphQuad>& quads, const NameFit& fit, const LetterTransition& transition,
                 float nameAge, float width, std::vector<PlacedGlyph>& out)
{
    out.clear();
    for (const text::GlyphQuad& quad : quads) {
        float left = quad.x0 * fit.sx + fit.offX;
        float right = quad.x1 * fit.sx + fit.offX;
        float bottom = quad.y0 * fit.sy + fit.offY;
        float top = quad.y1 * fit.sy + fit.offY;
        // The wipe judges the whole fitted glyph, before anything moves it.
        const float across = ((left + right) * 0.5f) / width;
        // At width 1000, a glyph spanning 200 to 300 gives 0.25: a wipe of 0.5 shows it from the
        // left but hides it from the right (0.75).
        const float visible = (transition.wipeFromRight ? 1.0f - across : across) <= transition.wipe ? 1.0f : 0.0f;
        // The fit's centre stays fixed: with cx 500 and zoom 2, an edge at 400 moves to 300.
        left = (left - fit.cx) * transition.zoom + fit.cx;
        right = (right - fit.cx) * transition.zoom + fit.cx;
        bottom = (bottom - fit.cy) * transition.zoom + fit.cy;
        top = (top - fit.cy) * transition.zoom + fit.cy;
        if (transition.glitch) {
            // Added after the zoom, so the zoom doesn't scale it; sharing it between both edges
            // keeps the glyph's width.
            const float shift = glitchShift(nameAge, quad.charIndex, width);
            left += shift;
            right += shift;
        }
        out.push_back(PlacedGlyph{left, right, bottom, top, quad.s0, quad.t0, quad.s1, quad.t1, visible,
                                  quad.charIndex, quad.codepoint, quad.glyphIndex, quad.faceGlyphs});
    }
}

} // namespace lettora
