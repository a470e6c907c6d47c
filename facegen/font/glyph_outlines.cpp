#include "facegen/font/glyph_outlines.h"

#include "facegen/font/font_libraries.h"

#include FT_OUTLINE_H

#include <vector>

namespace facegen {

// Collects FreeType's outline walk into our records.
struct OutlineBuilder {
    Shape* shape;          ///< where contours go
    Vec2 pen;              ///< the current point
    int edges = 0;         ///< edges so far, against maxGlyphEdges
    bool tooMany = false;  ///< the walk stopped at the edge cap
};

// The walk hands over coordinates doubled (see readGlyphOutline).
static Vec2 toVec(const FT_Vector* v)
{
    return {double(v->x) / 2, double(v->y) / 2};
}

// The callbacks return non-zero to stop the walk once the edge cap is hit.
static int addEdge(OutlineBuilder& b, const EdgeSegment& edge)
{
    if (b.shape->contours.empty() || ++b.edges > maxGlyphEdges) {
        b.tooMany = b.edges > maxGlyphEdges;
        return 1;
    }
    b.shape->contours.back().edges.push_back(edge);
    b.pen = endPoint(edge);
    return 0;
}

static int moveTo(const FT_Vector* to, void* user)
{
    auto& b = *static_cast<OutlineBuilder*>(user);
    b.shape->contours.emplace_back();
    b.pen = toVec(to);
    return 0;
}

static int lineTo(const FT_Vector* to, void* user)
{
    auto& b = *static_cast<OutlineBuilder*>(user);
    return addEdge(b, lineEdge(b.pen, toVec(to)));
}

static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& b = *static_cast<OutlineBuilder*>(user);
    return addEdge(b, quadraticEdge(b.pen, toVec(control), toVec(to)));
}

static int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto& b = *static_cast<OutlineBuilder*>(user);
    return addEdge(b, cubicEdge(b.pen, toVec(control1), toVec(control2), toVec(to)));
}

unsigned glyphIndexOf(const OpenedFont& font, char32_t codepoint)
{
    return FT_Get_Char_Index(font.libraries().face, FT_ULong(codepoint));
}

GlyphReadResult readGlyphOutline(const OpenedFont& font, char32_t codepoint, GlyphOutline& glyph,
                                 std::string& error)
{
    return readGlyphOutlineAt(font, glyphIndexOf(font, codepoint), glyph, error);
}

GlyphReadResult readGlyphOutlineAt(const OpenedFont& font, unsigned index, GlyphOutline& glyph,
                                   std::string& error)
{
    glyph = GlyphOutline{};
    if (index == 0) return GlyphReadResult::missing;
    const FT_Face face = font.libraries().face;
    if (index >= unsigned(face->num_glyphs)) {
        error = "the glyph index lies beyond the font's glyphs";
        return GlyphReadResult::refused;
    }
    const FT_Error code = FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (code) {
        error = freeTypeError("the glyph could not be loaded", code);
        return GlyphReadResult::refused;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        error = "the glyph is not an outline";
        return GlyphReadResult::refused;
    }
    const FT_Outline& outline = slot->outline;
    if (outline.n_points > maxGlyphPoints || outline.n_contours > maxGlyphContours) {
        error = "the glyph has more than " + std::to_string(maxGlyphPoints) + " points or " +
                std::to_string(maxGlyphContours) + " contours";
        return GlyphReadResult::refused;
    }
    FT_Outline_Funcs walk{};
    walk.move_to = moveTo;
    walk.line_to = lineTo;
    walk.conic_to = conicTo;
    walk.cubic_to = cubicTo;
    // Between two off-curve points the walk makes the on-curve point halfway,
    // in whole units: half a unit would be lost where the two sum to an odd
    // number. Doubled coordinates keep every halfway point whole.
    walk.shift = 1;
    OutlineBuilder builder{&glyph.shape, {}, 0, false};
    // Decompose takes a non-const outline but only reads it.
    const FT_Error walked = FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &walk, &builder);
    if (builder.tooMany) {
        error = "the glyph has more than " + std::to_string(maxGlyphEdges) + " edges";
        glyph = GlyphOutline{};
        return GlyphReadResult::refused;
    }
    if (walked) {
        error = freeTypeError("the glyph's outline could not be read", walked);
        glyph = GlyphOutline{};
        return GlyphReadResult::refused;
    }
    glyph.advance = double(slot->advance.x);
    return GlyphReadResult::read;
}

} // namespace facegen
