#pragma once
// A 5x7 pixel capital font for the labels of contact sheets, so that the
// tool needs no font file: digits, capitals (small letters are drawn as
// capitals) and a little punctuation; anything else draws as "?".

#include "host/image.h"

#include <cstdint>
#include <string>

namespace render {

/// Colour of label pixels.
struct LabelColour {
    uint8_t r = 255;   ///< red
    uint8_t g = 255;   ///< green
    uint8_t b = 255;   ///< blue
};

/// Cells of one character: 5 columns of glyph and 1 of space, 7 rows.
constexpr int labelCellWidth = 6;
/// Rows of one character.
constexpr int labelCellHeight = 7;

/// Width in pixels of `text` drawn at `scale` (the trailing space column left out).
int labelWidth(const std::string& text, int scale);

/// Draws `text` with its top-left corner at (x, y), each font pixel a `scale` x `scale` square;
/// pixels outside the image are skipped.
void drawLabel(host::Image& image, int x, int y, const std::string& text, int scale, LabelColour colour);

} // namespace render
