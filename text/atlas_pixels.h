#pragma once
// A face's atlas decoded to pixels, as the face cache keeps it, and the pages
// of rows a face grows above it when letters are made for it at run time.

#include <cstdint>
#include <memory>
#include <vector>

namespace text {

/// Decoded RGBA8 pixels of one atlas, bottom row first.
struct AtlasPixels {
    std::shared_ptr<const std::vector<unsigned char>> rgba;   ///< width × height × 4 bytes, shared with the face cache
    int width = 0;                                            ///< pixels per row
    int height = 0;                                           ///< rows
};

/// Rows of an atlas above its decoded image, as wide as the image: the
/// letters made for the face at run time. The pages of a face follow each
/// other upwards from the image's top row, leaving no row uncovered.
struct AtlasPage {
    int32_t firstRow = 0;                                     ///< atlas row of the page's bottom row
    int32_t rows = 0;                                         ///< rows in the page
    std::shared_ptr<const std::vector<unsigned char>> rgba;   ///< width × rows × 4 bytes, bottom row first
};

/// The rows a face's pages hold together.
inline int32_t pageRows(const std::vector<AtlasPage>& pages)
{
    int32_t rows = 0;
    for (const AtlasPage& page : pages)
        rows += page.rows;
    return rows;
}

} // namespace text
