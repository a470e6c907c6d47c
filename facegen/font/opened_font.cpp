#include "facegen/font/opened_font.h"

#include "facegen/font/font_libraries.h"

#include <utility>

namespace facegen {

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

std::string freeTypeError(const char* what, FT_Error code)
{
    std::string message = std::string(what) + ": FreeType error " + std::to_string(int(code));
    for (const FreeTypeErrorText* e = freeTypeErrorTexts; e->message; ++e) {
        if (e->code == int(code)) return message + " (" + e->message + ")";
    }
    return message;
}

// Ligatures would merge a run into fewer glyphs and contextual forms would
// swap glyphs: the effect draws one glyph per character, so they are off.
static const char* const featuresOff[featuresOffCount] = {"-liga", "-calt", "-clig", "-dlig", "-rlig"};

OpenedFont::Libraries::~Libraries()
{
    if (buffer) hb_buffer_destroy(buffer);
    if (shapingFont) hb_font_destroy(shapingFont);
    if (shapingFace) hb_face_destroy(shapingFace);
    if (blob) hb_blob_destroy(blob);
    if (face) FT_Done_Face(face);
    if (freeType) FT_Done_FreeType(freeType);
}

// FreeType's face 0 of the bytes, checked for outlines and sane units per
// em; false with a reason otherwise.
static bool openOutlines(OpenedFont::Libraries& l, std::string& error)
{
    FT_Error code = FT_Init_FreeType(&l.freeType);
    if (code) {
        error = freeTypeError("FreeType could not start", code);
        return false;
    }
    code = FT_New_Memory_Face(l.freeType, l.bytes.data(), FT_Long(l.bytes.size()), 0, &l.face);
    if (code) {
        error = freeTypeError("not a font FreeType can read, or a collection without faces", code);
        return false;
    }
    const FT_Face face = l.face;
    if (face->num_faces < 1) {
        error = "the font collection holds no faces";
    } else if (!FT_IS_SCALABLE(face)) {
        error = "the font has no outlines (bitmap glyphs only)";
    } else if (face->units_per_EM < minUnitsPerEm || face->units_per_EM > maxUnitsPerEm) {
        error = "the font's units per em (" + std::to_string(face->units_per_EM) + ") lie outside " +
                std::to_string(minUnitsPerEm) + " to " + std::to_string(maxUnitsPerEm);
    } else {
        return true;
    }
    return false;
}

// HarfBuzz's face 0 of the same bytes, for shaping, metrics and kerning.
static void openShaping(OpenedFont::Libraries& l)
{
    l.blob = hb_blob_create(reinterpret_cast<const char*>(l.bytes.data()), static_cast<unsigned>(l.bytes.size()),
                            HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    l.shapingFace = hb_face_create(l.blob, 0);
    l.shapingFont = hb_font_create(l.shapingFace);
    l.buffer = hb_buffer_create();
    for (int i = 0; i < featuresOffCount; ++i) hb_feature_from_string(featuresOff[i], -1, &l.featuresOff[i]);
}

std::unique_ptr<OpenedFont> OpenedFont::open(const unsigned char* bytes, std::size_t size, std::string& error)
{
    if (size == 0) {
        error = "the font file is empty";
        return nullptr;
    }
    if (size > maxFontBytes) {
        error = "the font file is larger than " + std::to_string(maxFontBytes >> 20) + " MiB";
        return nullptr;
    }
    auto libraries = std::make_unique<Libraries>();
    libraries->bytes.assign(bytes, bytes + size);
    if (!openOutlines(*libraries, error)) return nullptr;
    openShaping(*libraries);
    return std::unique_ptr<OpenedFont>(new OpenedFont(std::move(libraries)));
}

OpenedFont::OpenedFont(std::unique_ptr<Libraries> libraries) : libraries_(std::move(libraries)) {}

OpenedFont::~OpenedFont() = default;

int unitsPerEm(const OpenedFont& font)
{
    return font.libraries().face->units_per_EM;
}

std::string faceDisplayName(const OpenedFont& font)
{
    const FT_Face face = font.libraries().face;
    std::string name = face->family_name ? face->family_name : "";
    const std::string style = face->style_name ? face->style_name : "";
    if (!style.empty()) name += (name.empty() ? "" : " ") + style;
    return name;
}

} // namespace facegen
