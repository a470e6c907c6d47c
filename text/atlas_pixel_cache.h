#pragma once
// Process-wide cache of decoded atlas pixels, so that a font switch or a
// second effect instance never decodes the same PNG twice.

#include "text/font_face.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace text {

/// Decoded RGBA8 pixels of one atlas, bottom row first.
struct AtlasPixels {
    std::shared_ptr<const std::vector<unsigned char>> rgba;   ///< width × height × 4 bytes, shared with the cache
    int width = 0;                                            ///< pixels per row
    int height = 0;                                           ///< rows
};

/// Finds the face's decoded pixels in the cache or decodes its PNG and adds
/// them; false when the PNG cannot be decoded (nothing is cached then).
/// Safe to call from any thread.
bool acquireAtlasPixels(const FontFace& face, AtlasPixels& out);

/// Number of atlases decoded so far in this process.
std::size_t atlasPixelCacheSize();

} // namespace text
