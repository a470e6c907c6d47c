/*
 * Looks up embedded faces by index; an index outside the table falls back to entry 0, so the table
 * must not be empty.
 */
#include "fonts/font_catalogue.h"

namespace fonts {

namespace {

int catalogueIndex(int index)
{
    // With 12 entries, 11 stays 11, while 12 and -1 become 0.
    return index >= 0 && index < embeddedFontFaceCount ? index : 0;
}

} // namespace

int fontCount()
{
    return embeddedFontFaceCount;
}

const char* fontDisplayName(int index)
{
    return embeddedFontFaces[catalogueIndex(index)].displayName;
}

const FontFace& fontFace(int index)
{
    return embeddedFontFaces[catalogueIndex(index)];
}

const FontFace& defaultFontFace()
{
    return embeddedFontFaces[0];
}

} // namespace fonts
