#pragma once
// A face's atlas decoded to pixels, as the face cache keeps it.

#include <memory>
#include <vector>

namespace text {

/// Decoded RGBA8 pixels of one atlas, bottom row first.
struct AtlasPixels {
    std::shared_ptr<const std::vector<unsigned char>> rgba;   ///< width × height × 4 bytes, shared with the face cache
    int width = 0;                                            ///< pixels per row
    int height = 0;                                           ///< rows
};

} // namespace text
