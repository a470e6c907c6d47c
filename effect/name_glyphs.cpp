#include "effect/name_glyphs.h"

namespace lettora {

namespace {

/// Fits the name laid out in `scratch` into the frame and places its glyphs; false when it has no ink.
bool fitAndPlace(const text::FontAtlas& font, const NameGlyphFrame& frame, const LetterTransition& transition,
                 NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed)
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    if (!font.measureQuads(scratch.quads, x0, y0, x1, y1))
        return false;
    const NameFit fit = fitName(frame.width, frame.height, frame.margin, frame.fit, x0, y0, x1, y1);
    placeGlyphs(scratch.quads, fit, transition, frame.nameAge, frame.width, placed);
    return true;
}

} // namespace

bool buildNameGlyphs(const std::u32string& name, const text::FontAtlas& font, const NameGlyphFrame& frame,
                     NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed)
{
    placed.clear();
    // Laid out from the origin, which is the layout the fit applies to.
    scratch.quads.clear();
    font.layout(name, scratch.quads, frame.spacing, 0.0f, 0.0f, 0);
    return fitAndPlace(font, frame, frame.transition, scratch, placed);
}

void layOutShapedName(const lettermaker::ShapedLayout& layout, const text::FontAtlas& font, float spacing,
                      std::vector<text::GlyphQuad>& quads)
{
    quads.clear();
    float opened = 0.0f;
    for (const lettermaker::ShapedPlace& place : layout.glyphs) {
        if (place.spacingBefore)
            opened += spacing;
        if (place.record < 0 || place.record >= font.glyphCount)
            continue;
        const fonts::GlyphRecord& glyph = font.glyphs[place.record];
        if (glyph.atlasRight <= glyph.atlasLeft)
            continue;
        // A glitch moves what shares the index together: a letter with its marks.
        quads.push_back(font.quadOf(place.record, place.x + opened, place.y, static_cast<int32_t>(place.cluster),
                                    glyph.codepoint));
    }
}

bool buildShapedNameGlyphs(const lettermaker::ShapedLayout& layout, const text::FontAtlas& font,
                           const NameGlyphFrame& frame, NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed)
{
    placed.clear();
    layOutShapedName(layout, font, frame.spacing, scratch.quads);
    LetterTransition transition = frame.transition;
    transition.wipeFromRight = layout.rightToLeft;
    return fitAndPlace(font, frame, transition, scratch, placed);
}

} // namespace lettora
