#pragma once
// The pixel format of an FFGL thumbnail: one 32-bit value 0xRRGGBBAA per
// pixel (red in the most significant byte), rows from the top. Values travel
// in the machine's byte order; the module embeds them little-endian.

#include "host/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// The picture of width x height thumbnail values.
Image imageFromThumbnailValues(int width, int height, const uint32_t* values);

/// The thumbnail value of every pixel of a picture, top row first.
std::vector<uint32_t> thumbnailValues(const Image& image);

/// Writes the picture as the module embeds its thumbnail: the values, little-endian, nothing else.
bool writeThumbnailPixelsFile(const std::string& path, const Image& image, std::string& error);

} // namespace host
