#include "effect/name_glyphs.h"

namespace lettora {

bool buildNameGlyphs(const std::u32string& name, const text::FontAtlas& font, const NameGlyphFrame& frame,
                     NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed)
{
    placed.clear();
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    if (!font.measure(name, frame.spacing, scratch.ink, x0, y0, x1, y1))
        return false;
    const NameFit fit = fitName(frame.width, frame.height, frame.margin, frame.fit, x0, y0, x1, y1);
    scratch.quads.clear();
    font.layout(name, scratch.quads, frame.spacing, 0.0f, 0.0f, 0);
    placeGlyphs(scratch.quads, fit, frame.transition, frame.nameAge, frame.width, placed);
    return true;
}

} // namespace lettora
