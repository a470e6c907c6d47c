#include "facegen/outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

namespace facegen {

struct OutlineFont {
    FT_Library library = nullptr;        ///< one library per font: fonts may be used on different threads
    FT_Face face = nullptr;              ///< face 0
    std::vector<unsigned char> bytes;    ///< FreeType reads from this copy for the face's lifetime
};

// FreeType's own error texts, built from its error list as its header
// describes (Debian's library is built without FT_Error_String's table).
struct FreeTypeErrorText {
    int code;             ///< FreeType error code
    const char* message;  ///< its description
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
static const FreeTypeErrorText freeTypeErrorTexts[] =
#include FT_ERRORS_H

static std::string freeTypeError(const char* what, FT_Error code)
{
    std::string message = std::string(what) + ": FreeType error " + std::to_string(int(code));
    for (const FreeTypeErrorText* e = freeTypeErrorTexts; e->message; ++e) {
        if (e->code == int(code)) return message + " (" + e->message + ")";
    }
    return message;
}

OutlineFont* createOutlineFont(const unsigned char* bytes, std::size_t size, std::string& error)
{
    if (size == 0) {
        error = "the font file is empty";
        return nullptr;
    }
    if (size > maxFontBytes) {
        error = "the font file is larger than " + std::to_string(maxFontBytes >> 20) + " MiB";
        return nullptr;
    }
    OutlineFont* font = new OutlineFont;
    font->bytes.assign(bytes, bytes + size);
    FT_Error code = FT_Init_FreeType(&font->library);
    if (code) {
        error = freeTypeError("FreeType could not start", code);
        releaseOutlineFont(font);
        return nullptr;
    }
    code = FT_New_Memory_Face(font->library, font->bytes.data(), FT_Long(font->bytes.size()), 0, &font->face);
    if (code) {
        error = freeTypeError("not a font FreeType can read, or a collection without faces", code);
        releaseOutlineFont(font);
        return nullptr;
    }
    const FT_Face face = font->face;
    if (face->num_faces < 1) {
        error = "the font collection holds no faces";
    } else if (!FT_IS_SCALABLE(face)) {
        error = "the font has no outlines (bitmap glyphs only)";
    } else if (face->units_per_EM < minUnitsPerEm || face->units_per_EM > maxUnitsPerEm) {
        error = "the font's units per em (" + std::to_string(face->units_per_EM) + ") lie outside " +
                std::to_string(minUnitsPerEm) + " to " + std::to_string(maxUnitsPerEm);
    } else {
        return font;
    }
    releaseOutlineFont(font);
    return nullptr;
}

void releaseOutlineFont(OutlineFont* font)
{
    if (!font) return;
    if (font->face) FT_Done_Face(font->face);
    if (font->library) FT_Done_FreeType(font->library);
    delete font;
}

int unitsPerEm(const OutlineFont& font)
{
    return font.face->units_per_EM;
}

std::string faceDisplayName(const OutlineFont& font)
{
    std::string name = font.face->family_name ? font.face->family_name : "";
    const std::string style = font.face->style_name ? font.face->style_name : "";
    if (!style.empty()) name += (name.empty() ? "" : " ") + style;
    return name;
}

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

unsigned glyphIndexOf(const OutlineFont& font, char32_t codepoint)
{
    return FT_Get_Char_Index(font.face, FT_ULong(codepoint));
}

GlyphReadResult readGlyphOutline(const OutlineFont& font, char32_t codepoint, GlyphOutline& glyph,
                                 std::string& error)
{
    return readGlyphOutlineAt(font, glyphIndexOf(font, codepoint), glyph, error);
}

GlyphReadResult readGlyphOutlineAt(const OutlineFont& font, unsigned index, GlyphOutline& glyph,
                                   std::string& error)
{
    glyph = GlyphOutline{};
    if (index == 0) return GlyphReadResult::missing;
    if (index >= unsigned(font.face->num_glyphs)) {
        error = "the glyph index lies beyond the font's glyphs";
        return GlyphReadResult::refused;
    }
    const FT_Error code = FT_Load_Glyph(font.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (code) {
        error = freeTypeError("the glyph could not be loaded", code);
        return GlyphReadResult::refused;
    }
    const FT_GlyphSlot slot = font.face->glyph;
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
