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

void layOutShapedName(const lettermaker::ShapedLayout& layout, const text::FontAtlas& font, float spacing,
                      std::vector<text::GlyphQuad>& quads)
{
    quads.clear();
    const float atlasWidth = static_cast<float>(font.width);
    const float atlasHeight = static_cast<float>(font.height);
    float opened = 0.0f;
    for (const lettermaker::ShapedPlace& place : layout.glyphs) {
        if (place.spacingBefore)
            opened += spacing;
        if (place.record < 0 || place.record >= font.glyphCount)
            continue;
        const fonts::GlyphRecord& glyph = font.glyphs[place.record];
        if (glyph.atlasRight <= glyph.atlasLeft)
            continue;
        text::GlyphQuad quad;
        quad.x0 = place.x + opened + glyph.planeLeft;
        quad.y0 = place.y + glyph.planeBottom;
        quad.x1 = place.x + opened + glyph.planeRight;
        quad.y1 = place.y + glyph.planeTop;
        quad.s0 = static_cast<float>(glyph.atlasLeft) / atlasWidth;
        quad.t0 = static_cast<float>(glyph.atlasBottom) / atlasHeight;
        quad.s1 = static_cast<float>(glyph.atlasRight) / atlasWidth;
        quad.t1 = static_cast<float>(glyph.atlasTop) / atlasHeight;
        // A glitch moves what shares the index together: a letter with its marks.
        quad.charIndex = static_cast<int32_t>(place.cluster);
        quad.codepoint = glyph.codepoint;
        quad.glyphIndex = place.record;
        quad.faceGlyphs = font.glyphs;
        quads.push_back(quad);
    }
}

bool buildShapedNameGlyphs(const lettermaker::ShapedLayout& layout, const text::FontAtlas& font,
                           const NameGlyphFrame& frame, NameGlyphScratch& scratch, std::vector<PlacedGlyph>& placed)
{
    placed.clear();
    layOutShapedName(layout, font, frame.spacing, scratch.quads);
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    if (!font.measureQuads(scratch.quads, x0, y0, x1, y1))
        return false;
    const NameFit fit = fitName(frame.width, frame.height, frame.margin, frame.fit, x0, y0, x1, y1);
    LetterTransition transition = frame.transition;
    transition.wipeFromRight = layout.rightToLeft;
    placeGlyphs(scratch.quads, fit, transition, frame.nameAge, frame.width, placed);
    return true;
}

} // namespace lettora
