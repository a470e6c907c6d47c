#pragma once
// What the distance field can give back at each texel of every glyph box of
// an atlas. A text pass uses it to leave out the parts of a glyph quad where
// the letter shader can only write nothing, and to find where it writes full
// coverage.

#include "fonts/font_face.h"
#include "text/atlas_pixels.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace text {

/// Where one glyph's cells are: one cell per texel of its atlas box, row by
/// row from the box's bottom-left texel. The cells lie in the arrays of the
/// GlyphCells that set them up: for a grown face's own glyphs, those of the
/// face's own cells (see GlyphCells::shared).
struct GlyphCellGrid {
    uint8_t* highest = nullptr;   ///< the bottom-left cell's `highest`, the box's other cells after it
    uint8_t* lowest = nullptr;    ///< the same cells' `lowest`
    int32_t columns = 0;          ///< texels across the box; 0 for a glyph without a box
    int32_t rows = 0;             ///< texels up the box
};

/// The cells of one face, filled glyph by glyph on first use.
///
/// A bilinear sample of the atlas whose coordinate lies inside a texel (or
/// within a hundredth of a texel of it) blends that texel and its eight
/// neighbours at most, and each blended channel lies between the least and
/// the greatest of them. The median of the red, green and blue channels grows
/// with each channel, so the median of the per-channel greatest values bounds
/// the sampled median from above, the median of the per-channel least values
/// from below. Those two medians are the cell's `highest` and `lowest`.
///
/// A face grown at run time has the glyphs of the face's own atlas first in
/// its table, at the same places: their cells are those of the face's own
/// cells, which the grown face then shares instead of holding a copy of
/// them (a whole face's cells weigh megabytes, and each grown face handed
/// over would fill them again).
struct GlyphCells {
    std::vector<GlyphCellGrid> glyphs;                ///< one per glyph record, in table order; empty if shared
    std::unique_ptr<uint8_t[]> highest;               ///< per cell: no sample inside it has a larger median (0 to 255)
    std::unique_ptr<uint8_t[]> lowest;                ///< per cell: no sample inside it has a smaller median
    std::unique_ptr<std::atomic<bool>[]> filled;      ///< per glyph: its cells hold their values
    std::shared_ptr<GlyphCells> shared;               ///< the cells of the face's own atlas, or null
    std::vector<bool> fromShared;                     ///< per glyph: its cells are those of `shared`
    const fonts::GlyphRecord* records = nullptr;             ///< the face's glyph table
    AtlasPixels pixels;                               ///< the decoded atlas, shared with the face cache
    std::vector<AtlasPage> pages;                     ///< rows made at run time above it, if any
    std::vector<unsigned char> clearRow;              ///< one row of clear texels, for rows no page holds
    std::mutex fillMutex;                             ///< one glyph is filled at a time
    std::vector<uint8_t> scratch;                     ///< per-channel bounds of one box's rows while filling
};

/// Sets up the cells of `face` over its decoded atlas and the pages above it
/// (the face record's atlas height counts both), none filled yet. With
/// `shared` (cells set up over the same decoded atlas without pages), a
/// glyph whose box is that of the same glyph of `shared` takes its cells from
/// there, unless the box reaches the atlas's top row and pages lie above it:
/// then the texels a sample blends differ, and it gets cells of its own.
void prepareGlyphCells(const fonts::FontFace& face, const AtlasPixels& pixels, GlyphCells& out,
                       const std::vector<AtlasPage>& pages = {}, std::shared_ptr<GlyphCells> shared = nullptr);

/// The grid of glyph `index` of the face, its cells filled first if they are
/// not yet; null for an index outside the table or a glyph without a box.
/// Safe to call from several threads on the same cells; allocates nothing.
const GlyphCellGrid* glyphCellsOf(GlyphCells& cells, int32_t index);

} // namespace text
