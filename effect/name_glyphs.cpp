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
    // Measuring lays the name out from the origin, which is the layout the fit applies to.
    if (!font.measure(name, frame.spacing, scratch.quads, x0, y0, x1, y1))
        return false;
    const NameFit fit = fitName(frame.width, frame.height, frame.margin, frame.fit, x0, y0, x1, y1);
    placeGlyphs(scratch.quads, fit, frame.transition, frame.nameAge, frame.width, placed);
    return true;
}

} // namespace lettora
