#pragma once
// Laying rendered pictures out on one contact sheet: a grid of equal cells,
// each with its label in a band underneath.

#include "host/image.h"

#include <string>
#include <vector>

namespace render {

/// One picture of a sheet and the words under it.
struct SheetCell {
    host::Image picture;       ///< the rendered frame; cells take the size of the first, larger ones are cut
    std::string label;   ///< drawn under the picture
};

/// Geometry of a sheet.
struct SheetLayout {
    int columns = 4;      ///< cells per row
    int gap = 8;          ///< pixels around and between cells
    int labelScale = 2;   ///< pixel size of the label font
};

/// Height of the label band under each picture for this layout.
int labelBandHeight(const SheetLayout& layout);

/// The sheet: cells row by row, left to right, on a dark background; an
/// empty picture when there are no cells.
host::Image composeSheet(const std::vector<SheetCell>& cells, const SheetLayout& layout);

} // namespace render
