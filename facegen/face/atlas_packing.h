#pragma once
// Shelf packing of glyph boxes into an atlas of fixed width, the same rule
// the embedded atlases were packed by: tallest boxes first, then widest, ties
// broken by code point so the layout depends on nothing but the data; rows
// filled left to right from the bottom of the atlas upwards. One empty texel
// separates neighbouring boxes: without it a bilinear sample in a box's outer
// half texel mixes in the neighbour's channels, whose median can land near
// the edge value and draw a faint line along the box.

#include <vector>

namespace facegen {

/// Texels between neighbouring boxes, across and between rows.
constexpr int atlasBoxGap = 1;

/// One box to place; left and bottom are filled by packAtlasBoxes.
struct PackedBox {
    char32_t codepoint = 0;  ///< the glyph's code point, the last tie-breaker
    int width = 0;           ///< texels across
    int height = 0;          ///< texels up
    int left = 0;            ///< placed left edge, texels
    int bottom = 0;          ///< placed bottom edge, texels from the atlas's bottom row
};

/// Places every box; returns the atlas height the boxes need, or -1 when a
/// box is wider than the atlas (nothing is placed then).
int packAtlasBoxes(std::vector<PackedBox>& boxes, int atlasWidth);

} // namespace facegen
