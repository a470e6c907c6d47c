/*
 * Paints a small test image by formula, encodes it as a PNG in memory and wraps the bytes in a
 * face. The colour function is the single source of truth: the encoder reads it texel by texel,
 * and drawing tests can ask it what a pixel should show. Encoded copies are made on demand and
 * kept, since faces only point at their bytes.
 */
#include "tests/text/tiny_atlas.h"

// The encoder is only for building test images; its own code trips -Wextra.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop


namespace texttest {

const fonts::GlyphRecord tinyAtlasGlyphs[2] = {
    {0x20, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0},
    {0x3F, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, tinyBoxLeft, tinyBoxBottom, tinyBoxRight, tinyBoxTop},
};

Texel tinyAtlasTexel(int x, int y)
{
    const bool inside = x >= tinyBoxLeft && x < tinyBoxRight && y >= tinyBoxBottom && y < tinyBoxTop;
    if (!inside)
        return {0, 0, 255, 255};
    // The two marked corners are tested before the halves, which would otherwise claim them.
    if (x == tinyBoxLeft && y == tinyBoxBottom)
        return {255, 255, 255, 255};
    if (x == tinyBoxRight - 1 && y == tinyBoxTop - 1)
        return {255, 255, 0, 255};
    // The middle is (2 + 10) / 2 = 6, so rows 2 to 5 are red and 6 to 9 green.
    if (y < (tinyBoxBottom + tinyBoxTop) / 2)
        return {255, 0, 0, 255};
    return {0, 255, 0, 255};
}

namespace {

// The encoder may deliver its output in several pieces, so each is appended.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<unsigned char> encodeTinyAtlasPng()
{
    std::vector<unsigned char> rgba;
    for (int imageRow = 0; imageRow < tinyAtlasHeight; ++imageRow) {
        // Image row 0 takes y = 15, the top.
        const int y = tinyAtlasHeight - 1 - imageRow;   // PNG rows run top to bottom
        for (int x = 0; x < tinyAtlasWidth; ++x) {
            const Texel t = tinyAtlasTexel(x, y);
            rgba.insert(rgba.end(), {t.r, t.g, t.b, t.a});
        }
    }
    std::vector<unsigned char> png;
    stbi_write_png_to_func(appendBytes, &png, tinyAtlasWidth, tinyAtlasHeight, 4, rgba.data(), tinyAtlasWidth * 4);
    return png;
}

const std::vector<unsigned char>& tinyAtlasPng(int copy)
{
    static std::vector<unsigned char> copies[8];
    // copy must be 0 to 7. Each slot is filled once, so the returned bytes never move.
    std::vector<unsigned char>& png = copies[copy];
    if (png.empty())
        png = encodeTinyAtlasPng();
    return png;
}

fonts::FontFace makeTinyAtlasFace(const std::vector<unsigned char>& png)
{
    fonts::FontFace face{};
    face.name = "Tiny";
    face.png = png.data();
    face.pngSize = png.size();
    face.distanceRange = 4.0f;
    face.glyphs = tinyAtlasGlyphs;
    face.glyphCount = 2;
    face.ascender = 1.0f;
    face.descender = -0.5f;
    face.lineHeight = 1.5f;
    face.capHeight = 0.9f;
    return face;
}

} // namespace texttest
