#pragma once
// A tiny atlas PNG built in memory for loader and drawing tests: a 32 x 16
// image, blue outside one 8 x 8 glyph box whose texels tell their place.

#include "fonts/font_face.h"

#include <cstdint>
#include <vector>

namespace texttest {

/// RGBA colour of one texel.
struct Texel {
    uint8_t r, g, b, a;
};

constexpr int tinyAtlasWidth = 32;
constexpr int tinyAtlasHeight = 16;
/// The glyph box, rows counted from the bottom of the image.
constexpr int tinyBoxLeft = 4;
constexpr int tinyBoxBottom = 2;
constexpr int tinyBoxRight = 12;
constexpr int tinyBoxTop = 10;

/// Colour of the texel in column x, row y counted from the bottom: white at
/// the box's lower-left texel, yellow at its upper-right, red in the lower
/// half of the box, green in the upper half, blue outside.
Texel tinyAtlasTexel(int x, int y);

/// The image as a PNG file (top row first, as PNG stores it).
std::vector<unsigned char> encodeTinyAtlasPng();

/// Process-lived copies of the PNG, each at its own address. The face cache
/// knows a face by the address of its bytes, so test faces must never share
/// an address with a freed buffer: copy n is a distinct face for the cache.
const std::vector<unsigned char>& tinyAtlasPng(int copy);

/// Tables for the tiny atlas: a space and a "?" whose 1 x 1 em box is the glyph box.
extern const fonts::GlyphRecord tinyAtlasGlyphs[2];

/// A face over the PNG bytes (kept by the caller) and tinyAtlasGlyphs. The
/// face's stated atlas size is left 0, so a loader has to take the decoded one.
fonts::FontFace makeTinyAtlasFace(const std::vector<unsigned char>& png);

} // namespace texttest
