/*
 * Lays labelled pictures out in a grid on one image. composeSheet takes the cell size from the
 * first picture, paints the background, then copies each picture in and draws its label in the
 * band below. The background goes down first, because pictures and letters overwrite it.
 */
#include "render/contact_sheet.h"

#include "render/label_font.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace {

constexpr uint8_t background[3] = {22, 22, 26};
constexpr LabelColour labelColour{235, 235, 235};

void fill(host::Image& image, const uint8_t rgb[3])
{
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = rgb[0];
        image.rgba[i + 1] = rgb[1];
        image.rgba[i + 2] = rgb[2];
        image.rgba[i + 3] = 255;
    }
}

/// Copies `picture` into the cell at (left, top), cut to the cell's size.
void copyInto(host::Image& sheet, const host::Image& picture, int left, int top, int cellWidth, int cellHeight)
{
    // The smaller size bounds the copy: a larger picture is cut, and a smaller one leaves
    // background showing around it.
    const size_t rowBytes = static_cast<size_t>(std::min(picture.width, cellWidth)) * 4;
    for (int row = 0; row < std::min(picture.height, cellHeight); ++row)
        std::memcpy(sheet.pixel(left, top + row), picture.pixel(0, row), rowBytes);
}

} // namespace

int labelBandHeight(const SheetLayout& layout)
{
    // Three scaled pixels above and three below the letters: at scale 2, (7 + 6) * 2 = 26 pixels.
    return (labelCellHeight + 6) * layout.labelScale;
}

host::Image composeSheet(const std::vector<SheetCell>& cells, const SheetLayout& layout)
{
    if (cells.empty())
        return host::Image{};
    const int cellWidth = cells.front().picture.width;
    const int cellHeight = cells.front().picture.height;
    // Never more columns than cells, and at least 1, since the next line divides by it.
    const int columns = std::max(1, std::min(layout.columns, static_cast<int>(cells.size())));
    // Rounds up: 5 cells in 4 columns give (5 + 4 - 1) / 4 = 2 rows.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const int band = labelBandHeight(layout);
    const int strideX = cellWidth + layout.gap;
    const int strideY = cellHeight + band + layout.gap;

    // Each stride already carries the gap after its cell; the extra gap is the left and top
    // border.
    host::Image sheet = host::Image::blank(layout.gap + columns * strideX, layout.gap + rows * strideY);
    fill(sheet, background);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int left = layout.gap + static_cast<int>(i) % columns * strideX;
        const int top = layout.gap + static_cast<int>(i) / columns * strideY;
        copyInto(sheet, cells[i].picture, left, top, cellWidth, cellHeight);
        const int textTop = top + cellHeight + 3 * layout.labelScale;
        drawLabel(sheet, left + 2 * layout.labelScale, textTop, cells[i].label, layout.labelScale, labelColour);
    }
    return sheet;
}

} // namespace render
