/*
 * Draws a glyph with FreeType over the same box as a generated field and lists where the two
 * disagree on inside and outside. The reference image comes first; both checks then walk it beside
 * the field's RGBA bytes, row by row from the bottom, skipping whatever lies near the reference
 * outline. Neither check looks at sizes, so the coverage must be non-empty and made for the same
 * frame, at zoom 1 for the texel check and at the same zoom for the magnified one.
 */
#include "tests/facegen/freetype_coverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>

namespace facegen_test {

namespace {

float median3(float a, float b, float c)
{
    // For 200, 90, 140: the smaller of the first pair is 90, the larger capped by the third is
    // 140, and the greater of those is 140.
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// True when every pixel within `radius` of (x, y) in the coverage image lies
// on the same side as (x, y) itself and is fully in or out.
bool clearOfOutline(const std::vector<unsigned char>& coverage, int width, int height, int x, int y, int radius)
{
    const bool inside = coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= 128;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Neighbours beyond the image count as clear, so border pixels are still checked.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const unsigned char v = coverage[std::size_t(ny) * std::size_t(width) + std::size_t(nx)];
            // The centre is visited too, so a partly covered pixel such as 200 is rejected even at
            // radius 0.
            if (v != (inside ? 255 : 0)) return false;
        }
    }
    return true;
}

} // namespace

std::vector<unsigned char> freeTypeCoverage(const std::vector<unsigned char>& fontBytes, char32_t codepoint,
                                            const facegen::FieldFrame& frame, int zoom)
{
    const int width = frame.width * zoom, height = frame.height * zoom;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> coverage(std::size_t(width) * std::size_t(height), 0);
    if (FT_Init_FreeType(&library)) return {};
    // NO_SCALE keeps the points in font units for the mapping below. FreeType reads the font from
    // the caller's bytes without copying them, so they must outlive the face.
    if (FT_New_Memory_Face(library, fontBytes.data(), FT_Long(fontBytes.size()), 0, &face) == 0 &&
        FT_Load_Char(face, FT_ULong(codepoint), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_Outline& outline = face->glyph->outline;
        // Font units to 26.6 pixels of the box, exactly as the field maps them.
        for (int i = 0; i < outline.n_points; ++i) {
            FT_Vector& v = outline.points[i];
            // The translation is in font units and so comes before the scale. With x 100,
            // translate 50, scale 0.03125 and zoom 8 this gives 2400, which is 37.5 pixels in
            // 64ths.
            v.x = FT_Pos(std::lround((double(v.x) + frame.translate.x) * frame.scale * zoom * 64));
            v.y = FT_Pos(std::lround((double(v.y) + frame.translate.y) * frame.scale * zoom * 64));
        }
        std::vector<unsigned char> topDown(coverage.size(), 0);
        FT_Bitmap bitmap;
        FT_Bitmap_Init(&bitmap);
        bitmap.width = unsigned(width);
        bitmap.rows = unsigned(height);
        // A positive pitch puts the top row first in the buffer, hence the flip after drawing.
        bitmap.pitch = width;
        bitmap.buffer = topDown.data();
        bitmap.num_grays = 256;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        if (FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0) {
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < width; ++col) {
                    coverage[std::size_t(row) * std::size_t(width) + std::size_t(col)] =
                        topDown[std::size_t(height - 1 - row) * std::size_t(width) + std::size_t(col)];
                }
            }
        } else {
            // Empty means failure; a blank glyph gives a full-sized image of zeros.
            coverage.clear();
        }
    } else {
        coverage.clear();
    }
    // The face goes before its library, which would otherwise destroy it and leave this pointer
    // dangling.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return coverage;
}

std::vector<std::string> texelsOffFreeType(const std::vector<std::uint8_t>& rgba, const facegen::FieldFrame& frame,
                                           const std::vector<unsigned char>& coverage, int& inkTexels)
{
    std::vector<std::string> wrong;
    inkTexels = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int col = 0; col < frame.width; ++col) {
            const bool freeTypeInside = coverage[std::size_t(row) * std::size_t(frame.width) + std::size_t(col)] >= 128;
            // Counted before the outline test, so partly covered texels from 128 up are included.
            inkTexels += freeTypeInside;
            if (!clearOfOutline(coverage, frame.width, frame.height, col, row, 1)) continue;
            const std::uint8_t* t = &rgba[(std::size_t(row) * std::size_t(frame.width) + std::size_t(col)) * 4];
            if ((median3(t[0], t[1], t[2]) >= 128) != freeTypeInside)
                wrong.push_back("texel " + std::to_string(col) + ", " + std::to_string(row));
            if ((t[3] >= 128) != freeTypeInside)
                wrong.push_back("alpha, texel " + std::to_string(col) + ", " + std::to_string(row));
        }
    }
    return wrong;
}

std::vector<std::string> magnifiedOffFreeType(const std::vector<std::uint8_t>& rgba, const facegen::FieldFrame& frame,
                                              const std::vector<unsigned char>& coverage, int zoom)
{
    const int width = frame.width * zoom, height = frame.height * zoom;
    const auto channel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, frame.width - 1);
        y = std::clamp(y, 0, frame.height - 1);
        return rgba[(std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 4 + std::size_t(c)] / 255.0f;
    };
    std::vector<std::string> wrong;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!clearOfOutline(coverage, width, height, x, y, zoom / 2)) continue;
            // Texel centres fall on whole numbers here. At zoom 8, pixel 0 gives -0.4375, so floor
            // picks texel -1 with weight 0.5625 towards texel 0; the clamp in `channel` turns -1
            // into 0.
            const float u = (x + 0.5f) / zoom - 0.5f, v = (y + 0.5f) / zoom - 0.5f;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const float fx = u - float(x0), fy = v - float(y0);
            float rgb[3];
            for (int c = 0; c < 3; ++c) {
                const float bottom = channel(x0, y0, c) * (1 - fx) + channel(x0 + 1, y0, c) * fx;
                const float top = channel(x0, y0 + 1, c) * (1 - fx) + channel(x0 + 1, y0 + 1, c) * fx;
                rgb[c] = bottom * (1 - fy) + top * fy;
            }
            // The median must follow the blend: halfway between (0.1, 0.8, 0.8) and (0.8, 0.1,
            // 0.8) it is 0.45, outside, though both texels have median 0.8.
            const bool drawn = median3(rgb[0], rgb[1], rgb[2]) >= 0.5f;
            const bool freeTypeInside = coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] >= 128;
            if (drawn != freeTypeInside)
                wrong.push_back("pixel " + std::to_string(x) + ", " + std::to_string(y) + " (texel " +
                                std::to_string(u) + ", " + std::to_string(v) + ") drawn " + std::to_string(drawn));
        }
    }
    return wrong;
}

} // namespace facegen_test
