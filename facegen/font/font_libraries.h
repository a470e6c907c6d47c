#pragma once
// What an OpenedFont holds: FreeType's library and face, HarfBuzz's blob,
// face, font and shaping buffer, all over one copy of the font's bytes. Only
// the font stage's own .cpp files include this; the rest of facegen sees
// OpenedFont alone.

#include "facegen/font/opened_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>
#include <vector>

namespace facegen {

/// Features switched off for every shaped run (shaping.h says why).
constexpr int featuresOffCount = 5;

struct OpenedFont::Libraries {
    std::vector<unsigned char> bytes;     ///< both libraries read this copy for the font's lifetime
    FT_Library freeType = nullptr;        ///< one library per font: fonts may be used on different threads
    FT_Face face = nullptr;               ///< FreeType's face 0
    hb_blob_t* blob = nullptr;            ///< HarfBuzz's view of `bytes`, not copied
    hb_face_t* shapingFace = nullptr;     ///< HarfBuzz's face 0 of the blob
    hb_font_t* shapingFont = nullptr;     ///< unscaled font of that face: positions in font units
    hb_buffer_t* buffer = nullptr;        ///< reused by every shaped run
    hb_feature_t featuresOff[featuresOffCount];  ///< ligatures and contextual forms, switched off

    Libraries() = default;
    /// Releases whatever was opened, HarfBuzz's objects first, then FreeType's.
    ~Libraries();
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
};

/// `what` with FreeType's code and description, e.g.
/// "the glyph could not be loaded: FreeType error 21 (invalid composite glyph)".
std::string freeTypeError(const char* what, FT_Error code);

} // namespace facegen
