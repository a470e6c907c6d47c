#pragma once
// Where made letters go in a face's atlas: shelves of boxes in pages of rows
// above the face's own atlas, filled in the order the letters come. A letter
// placed keeps its place, so that a page once uploaded only ever gains
// letters; a page is opened when the last one is full. Neighbouring boxes,
// shelves and pages keep one clear texel between them, as the atlases' own
// boxes do.

#include <cstdint>
#include <vector>

namespace lettermaker {

/// Rows of a page, unless a taller letter needs a page of its own.
constexpr int32_t standardPageRows = 256;

/// Clear texels between boxes, shelves and pages.
constexpr int32_t shelfGap = 1;

/// Rows of one page.
struct PageSpan {
    int32_t firstRow = 0;   ///< atlas row of its bottom row
    int32_t rows = 0;       ///< its rows
};

/// Where one box went.
struct ShelfPlace {
    int32_t left = 0;       ///< atlas column of its left texel
    int32_t bottom = 0;     ///< atlas row of its bottom texel
    int32_t page = 0;       ///< the page it lies in
};

/// The shelves of one face's pages.
class PageShelves {
public:
    /// Pages `width` texels wide from atlas row `firstRow` up; the atlas with
    /// its pages stays within `maxRows`.
    PageShelves(int32_t width, int32_t firstRow, int32_t maxRows);

    /// Places a box of `width` × `height` texels; false, changing nothing,
    /// when it is wider than a page or would take the atlas past its rows.
    bool place(int32_t width, int32_t height, ShelfPlace& at);

    /// The pages opened so far, upwards.
    const std::vector<PageSpan>& pages() const { return pages_; }

private:
    /// One row of boxes.
    struct Shelf {
        int32_t bottom = 0;   ///< atlas row of its bottom
        int32_t height = 0;   ///< rows it holds
        int32_t used = 0;     ///< columns taken, with the gap after the last box
        int32_t page = 0;     ///< the page it lies in
    };

    const int32_t width_;          ///< texels across a page
    const int32_t maxRows_;        ///< the atlas's rows, at most
    int32_t nextPageRow_;          ///< atlas row where the next page would start
    int32_t pageTop_ = 0;          ///< first row of the last page above its last shelf
    std::vector<PageSpan> pages_;  ///< upwards
    std::vector<Shelf> shelves_;   ///< in the order opened
};

} // namespace lettermaker
