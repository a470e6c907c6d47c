/*
 * Draws placed glyphs with FreeType into a coverage picture and scores it against another picture
 * by the half-covered pixels they share. compareGlyphInk runs the whole chain: for each origin
 * within a pixel it calls drawGlyphInk, passes the result to compareInk and keeps the best score.
 * compareInk takes a starting shift from inkBox and has agreementAt score the shifts around it.
 * Outline space counts rows upwards in 1/64 pixel, while pictures count whole rows downwards, so
 * drawing converts between the two.
 */
#include "tests/support/glyph_ink.h"

#include "host/image_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace testink {

namespace {

/// Pixels at least this covered count as ink.
constexpr int kHalfCovered = 128;

/// Where FreeType's spans go: the picture and the outline space row of its top.
struct SpanTarget {
    InkPicture* picture;  ///< drawn into
    int left;             ///< outline space column of the picture's first column
    int top;              ///< outline space row just above the picture's first row
};

// Paint over paint: a second glyph covers what the first left uncovered.
void paintSpans(int y, int count, const FT_Span* spans, void* user)
{
    auto& target = *static_cast<SpanTarget*>(user);
    // Flips the upward y into a downward row: with top 10, the span row 9 lands in row 0.
    const int row = target.top - 1 - y;
    // Spans arrive without a bitmap to clip them, so these bounds tests are what keep the writes
    // inside ink.
    if (row < 0 || row >= target.picture->height) return;
    for (int s = 0; s < count; ++s) {
        for (int i = 0; i < spans[s].len; ++i) {
            const int column = spans[s].x + i - target.left;
            if (column < 0 || column >= target.picture->width) continue;
            uint8_t& ink = target.picture->ink[std::size_t(row) * target.picture->width + column];
            const int coverage = spans[s].coverage;
            // a + b - ab/255, rounded: 128 over 128 gives 256 - 64 = 192, and the sum cannot pass
            // 255.
            ink = uint8_t(ink + coverage - (ink * coverage + 127) / 255);
        }
    }
}

/// The box of the pixels holding at least `threshold`; false when there are none.
bool inkBox(const InkPicture& p, int threshold, int& left, int& top, int& right, int& bottom)
{
    // Inverted limits let the first hit set all four edges. Right and bottom are inclusive.
    left = INT_MAX;
    top = INT_MAX;
    right = INT_MIN;
    bottom = INT_MIN;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) >= threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Without a hit, left is still INT_MAX and right INT_MIN.
    return left <= right;
}

InkAgreement agreementAt(const InkPicture& a, const InkPicture& b, int shiftX, int shiftY)
{
    InkAgreement result;
    result.shiftX = shiftX;
    result.shiftY = shiftY;
    // The area spans both pictures, so ink hanging outside the other one counts against the
    // overlap. Reading beyond either picture is fine, as at() gives 0 there.
    const int left = std::min(0, shiftX);
    const int top = std::min(0, shiftY);
    const int right = std::max(a.width, b.width + shiftX);
    const int bottom = std::max(a.height, b.height + shiftY);
    int inEither = 0;
    int touched = 0;
    double difference = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int inkA = a.at(x, y);
            const int inkB = b.at(x - shiftX, y - shiftY);
            const bool halfA = inkA >= kHalfCovered;
            const bool halfB = inkB >= kHalfCovered;
            result.inkA += halfA;
            result.inkB += halfB;
            result.inBoth += halfA && halfB;
            inEither += halfA || halfB;
            // The mean difference also takes in faint edge pixels that the half-covered counts
            // leave out.
            if (inkA > 0 || inkB > 0) {
                ++touched;
                difference += std::abs(inkA - inkB) / 255.0;
            }
        }
    }
    // Two pictures without half-covered pixels count as full agreement, which also avoids 0/0.
    result.overlap = inEither == 0 ? 1.0 : double(result.inBoth) / inEither;
    result.meanDifference = touched == 0 ? 0.0 : difference / touched;
    return result;
}

} // namespace

InkPicture drawGlyphInk(const std::string& fontPath, const std::vector<PlacedGlyph>& glyphs, double pixelsPerEm,
                        GlyphOrigin origin, double originX, double originY)
{
    InkPicture picture;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return picture;
    FT_Face face = nullptr;
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel, so 20 pixels per em is passed as
    // 1280.
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixelsPerEm * 64)), 72, 72) != 0) {
        // Closing the library also closes a face that opened but refused the size.
        FT_Done_FreeType(library);
        return picture;
    }
    // At 20 pixels per em and 1000 units per em the factor is 1.28, so 500 units become 640, which
    // is 10 pixels.
    const double unitsTo26Dot6 = pixelsPerEm * 64 / face->units_per_EM;

    // Every outline moved to its place, and the box of them all.
    std::vector<FT_Glyph> placed;
    FT_BBox all{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const PlacedGlyph& g : glyphs) {
        FT_Glyph copy = nullptr;
        // FT_Get_Glyph copies the outline out of the face's slot, which the next load overwrites.
        // It is tested last, so a skipped glyph leaves no copy to free.
        if (FT_Load_Glyph(face, g.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || FT_Get_Glyph(face->glyph, &copy) != 0)
            continue;
        FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(copy)->outline;
        double x = g.x * unitsTo26Dot6 + originX * 64;
        double y = g.y * unitsTo26Dot6 + originY * 64;
        // Rounds the sum of place and origin, not each alone: 10.25 + 0.5 pixels goes to 11.
        if (origin == GlyphOrigin::wholePixel) {
            x = std::round(x / 64) * 64;
            y = std::round(y / 64) * 64;
        }
        FT_Outline_Translate(&outline, std::lround(x), std::lround(y));
        // Stored before the test for points, so that blank glyphs are freed at the end too.
        placed.push_back(copy);
        // A glyph without points, such as a space, would report a box at 0, 0 and stretch the
        // common one.
        if (outline.n_points == 0) continue;
        FT_BBox box;
        // The control box may be larger than the ink but never smaller, so nothing is cut off.
        FT_Outline_Get_CBox(&outline, &box);
        all.xMin = std::min(all.xMin, box.xMin);
        all.yMin = std::min(all.yMin, box.yMin);
        all.xMax = std::max(all.xMax, box.xMax);
        all.yMax = std::max(all.yMax, box.yMax);
    }
    if (all.xMin <= all.xMax) {
        SpanTarget target{&picture, int(std::floor(all.xMin / 64.0)) - 1, int(std::ceil(all.yMax / 64.0)) + 1};
        // With xMin 70 and xMax 250, left is 0 and the width 5: ink in columns 1 to 3, one blank
        // column on each side.
        picture.width = int(std::ceil(all.xMax / 64.0)) + 1 - target.left;
        picture.height = target.top - (int(std::floor(all.yMin / 64.0)) - 1);
        picture.ink.assign(std::size_t(picture.width) * picture.height, 0);
        for (FT_Glyph copy : placed) {
            FT_Raster_Params params{};
            // Direct mode hands the spans to paintSpans instead of filling a bitmap, and works
            // only with antialiasing.
            params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
            params.gray_spans = paintSpans;
            params.user = &target;
            FT_Outline_Render(library, &reinterpret_cast<FT_OutlineGlyph>(copy)->outline, &params);
        }
    }
    // The copies belong to the library, so they go before it does.
    for (FT_Glyph copy : placed) FT_Done_Glyph(copy);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return picture;
}

InkPicture readInkPng(const std::string& path)
{
    InkPicture picture;
    host::Image image;
    std::string error;
    if (!host::loadImageFile(path, image, error)) return picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.ink.resize(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            picture.ink[std::size_t(y) * image.width + x] = uint8_t(255 - (p[0] + p[1] + p[2]) / 3);
        }
    return picture;
}

bool writeInkPng(const std::string& path, const InkPicture& picture)
{
    host::Image image = host::Image::blank(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* p = image.pixel(x, y);
            // The inverse of readInkPng: coverage 54 is written as grey 201 and read back as 54.
            p[0] = p[1] = p[2] = uint8_t(255 - picture.at(x, y));
        }
    std::string error;
    return host::writePngFile(path, image, error);
}

InkAgreement compareInk(const InkPicture& a, const InkPicture& b, int searchRadius)
{
    int aLeft, aTop, aRight, aBottom, bLeft, bTop, bRight, bBottom;
    // Without half-covered ink in both there are no boxes to line up, so the pictures are scored
    // unshifted.
    if (!inkBox(a, kHalfCovered, aLeft, aTop, aRight, aBottom) || !inkBox(b, kHalfCovered, bLeft, bTop, bRight, bBottom))
        return agreementAt(a, b, 0, 0);
    // Box centres on top of each other, then the best shift around that.
    const int baseX = (aLeft + aRight - bLeft - bRight) / 2;
    // Each sum of edges is twice a centre. Edges 10 and 20 against 4 and 12 give (30 - 16) / 2 =
    // 7; a lost half pixel is left to the search.
    const int baseY = (aTop + aBottom - bTop - bBottom) / 2;
    InkAgreement best = agreementAt(a, b, baseX, baseY);
    for (int dy = -searchRadius; dy <= searchRadius; ++dy)
        for (int dx = -searchRadius; dx <= searchRadius; ++dx) {
            const InkAgreement tried = agreementAt(a, b, baseX + dx, baseY + dy);
            // A tie keeps the earlier find, so the centred shift wins over equals.
            if (tried.overlap > best.overlap) best = tried;
        }
    return best;
}

InkAgreement compareGlyphInk(const std::string& fontPath, const std::vector<PlacedGlyph>& glyphs, double pixelsPerEm,
                             GlyphOrigin origin, const InkPicture& reference, InkPicture& drawn, int steps)
{
    InkAgreement best;
    // Below every real score, so the first try fills drawn even when nothing overlaps.
    best.overlap = -1;
    for (int y = 0; y < steps; ++y)
        for (int x = 0; x < steps; ++x) {
            InkPicture picture =
                drawGlyphInk(fontPath, glyphs, pixelsPerEm, origin, double(x) / steps, double(y) / steps);
            // The drawing is the fixed picture here, so the shift returned is the one that moves
            // the reference onto it.
            const InkAgreement tried = compareInk(picture, reference);
            if (tried.overlap > best.overlap) {
                best = tried;
                drawn = std::move(picture);
            }
        }
    return best;
}

} // namespace testink
