/*
 * Index-based access to the embedded font faces, where a bad index falls back to the first face
 * instead of failing.
 */
#include "text/font_catalogue.h"

namespace text {

namespace {

constexpr int catalogueSize = 12;

int catalogueIndex(int index)
{
    // An index of -1 or 12 gives 0.
    return index >= 0 && index < catalogueSize ? index : 0;
}

} // namespace

int fontCount()
{
    return catalogueSize;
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

} // namespace text
