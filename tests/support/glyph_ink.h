#pragma once
// Comparing where glyphs leave ink with a reference renderer's picture of the
// same font and text (HarfBuzz's hb-view): each glyph's outline is drawn by
// FreeType at the place a layout gives it, and the two pictures are compared
// ink against ink, after the shift that lines them up best (the two put the
// text at different margins and baselines).

#include <cstdint>
#include <string>
#include <vector>

namespace testink {

/// Ink coverage, 0 (none) to 255 (full), rows top to bottom.
struct InkPicture {
    int width = 0;              ///< pixels per row
    int height = 0;             ///< rows
    std::vector<uint8_t> ink;   ///< width * height coverages

    /// Coverage at (x, y); 0 outside the picture.
    int at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : ink[std::size_t(y) * width + x];
    }
};

/// One glyph where a layout puts it: the pen position plus its offset, font units, y up.
struct PlacedGlyph {
    uint32_t glyph = 0;  ///< glyph index in the font
    double x = 0;        ///< left to right from the start of the line
    double y = 0;        ///< up from the baseline
};

/// Where each glyph's origin goes.
enum class GlyphOrigin {
    exact,       ///< where the layout puts it
    wholePixel,  ///< the nearest whole pixel, as hb-view's cairo (Debian 12's 1.16) draws glyphs
};

/// Draws the glyphs of face 0 of `fontPath` (unhinted, antialiased, overlaps
/// blended as paint over paint) at `pixelsPerEm`, with a pixel of room on
/// every side, the line's origin moved by (originX, originY) pixels (right,
/// up). An empty picture when the font cannot be read.
InkPicture drawGlyphInk(const std::string& fontPath, const std::vector<PlacedGlyph>& glyphs, double pixelsPerEm,
                        GlyphOrigin origin = GlyphOrigin::exact, double originX = 0, double originY = 0);

/// The ink of a PNG drawn dark on light (hb-view's colours): 255 minus its
/// grey level. An empty picture when the file cannot be read.
InkPicture readInkPng(const std::string& path);

/// Writes a picture as a PNG with ink dark on white, to look at a failure.
bool writeInkPng(const std::string& path, const InkPicture& picture);

/// How the ink of two pictures agrees, with `b` moved by (shiftX, shiftY).
struct InkAgreement {
    int shiftX = 0;          ///< columns `b` was moved right
    int shiftY = 0;          ///< rows `b` was moved down
    int inkA = 0;            ///< pixels at least half covered in `a`
    int inkB = 0;            ///< pixels at least half covered in `b`
    int inBoth = 0;          ///< of those, at least half covered in both
    double overlap = 0;      ///< inBoth over the pixels half covered in either (1: the same ink)
    double meanDifference = 0;     ///< mean coverage difference where either has ink, 0 to 1
};

/// Lines the pictures' ink boxes up, then tries every further shift of up to
/// `searchRadius` pixels each way and keeps the one with the most overlap.
InkAgreement compareInk(const InkPicture& a, const InkPicture& b, int searchRadius = 3);

/// The glyphs drawn with their origin at each of `steps` by `steps` places
/// within a pixel, each compared with `reference` (a picture whose text may
/// stand anywhere, to a fraction of a pixel); the best agreement, and in
/// `drawn` the picture that gave it.
InkAgreement compareGlyphInk(const std::string& fontPath, const std::vector<PlacedGlyph>& glyphs, double pixelsPerEm,
                             GlyphOrigin origin, const InkPicture& reference, InkPicture& drawn, int steps = 4);

} // namespace testink
