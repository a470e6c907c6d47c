#pragma once
// The glyph quads of the shown name in one frame: laid out and measured,
// fitted into the frame and placed with the transition. A function of the name, the
// face's tables, the fit and the transition state alone, with no GL, so that
// placement, visibility, wipe, zoom and glitch can be checked on their own.

#include "effect/glyph_placement.h"
#include "effect/name_fit.h"
#include "effect/transitions.h"
#include "letter_maker/grown_face.h"
#include "text/font_atlas.h"
#include "text/glyph_quad.h"

#include <string>
#include <vector>

namespace lettora {

/// What places the name in this frame, besides the name and the face.
struct NameGlyphFrame {
    float width = 0.0f;                   ///< output width, pixels
    float height = 0.0f;                  ///< output height, pixels
    float margin = 0.0f;                  ///< "Margin", a fraction of the height on every side
    FitMode fit = FitStretch;             ///< "Fit"
    float spacing = 0.0f;                 ///< "Letter Spacing", em after each glyph
    LetterTransition transition;          ///< zoom, wipe and glitch state of the name's transition
    float nameAge = 0.0f;                 ///< seconds the name has been shown, for the glitch
};

/// Lists reused from frame to frame, so that building the glyphs allocates nothing once warm.
struct NameGlyphScratch {
    std::vector<text::GlyphQuad> quads;   ///< layout of the name in em, measured and then placed
};

/// Places the name's glyphs for the frame into `placed` (cleared first); false,
/// with `placed` empty, when the name has no ink to draw in this face.
bool buildNameGlyphs(const std::u32string& name, const text::FontAtlas& font, const NameGlyphFrame& frame,
                     NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed);

/// The same for a name the shaper laid out (its glyphs in `font`'s table): "Letter Spacing"
/// opens only where the layout allows it, a glitch moves whole clusters, and a name that
/// reads right to left is wiped in from the right.
bool buildShapedNameGlyphs(const lettermaker::ShapedLayout& layout, const text::FontAtlas& font,
                           const NameGlyphFrame& frame, NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed);

/// The glyph quads in em of a shaped name, from the pen start (0, 0), into `quads` (cleared first).
void layOutShapedName(const lettermaker::ShapedLayout& layout, const text::FontAtlas& font, float spacing,
                      std::vector<text::GlyphQuad>& quads);

} // namespace lettora
