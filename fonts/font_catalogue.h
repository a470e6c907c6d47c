#pragma once
// The twelve embedded faces, indexed by the value of the effect's "Font" option.

#include "fonts/font_face.h"

namespace fonts {

/// Number of faces in the catalogue.
int fontCount();

/// Display name of a catalogue entry; entry 0's for any index outside the catalogue.
const char* fontDisplayName(int index);

/// Face of a catalogue entry; entry 0's for any index outside the catalogue.
const FontFace& fontFace(int index);

/// The default face, entry 0 ("Anton").
const FontFace& defaultFontFace();

/// The embedded faces in catalogue order, defined with the font data.
extern const FontFace embeddedFontFaces[];

/// Entries in embeddedFontFaces, counted where the table is defined.
extern const int embeddedFontFaceCount;

} // namespace fonts
