#include "text/font_catalogue.h"

namespace text {

namespace {

constexpr int catalogueSize = 12;

const char* const displayNames[catalogueSize] = {
    "Anton",         "Bebas Neue", "Oswald Bold",   "League Gothic", "Archivo Black", "Bowlby One",
    "Six Caps",      "Staatliches", "Black Ops One", "Bungee",       "Rubik Mono",    "Monoton Neon",
};

int catalogueIndex(int index)
{
    return index >= 0 && index < catalogueSize ? index : 0;
}

} // namespace

int fontCount()
{
    return catalogueSize;
}

const char* fontDisplayName(int index)
{
    return displayNames[catalogueIndex(index)];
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
