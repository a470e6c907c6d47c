/*
 * Converts between pictures and packed 32-bit thumbnail values, and writes those values to a file.
 * Shifts do all packing and unpacking, so the results do not depend on the machine's byte order.
 */
#include "host/thumbnail_pixels.h"

#include <cstdio>

namespace host {

Image imageFromThumbnailValues(int width, int height, const uint32_t* values)
{
    Image image;
    image.width = width;
    image.height = height;
    // Widening before the multiplication keeps large sizes from overflowing int. The caller must
    // supply width times height values.
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint32_t value = values[i];
        // The value 0x11223344 unpacks to red 0x11, green 0x22, blue 0x33 and alpha 0x44.
        image.rgba[i * 4 + 0] = static_cast<uint8_t>(value >> 24);
        image.rgba[i * 4 + 1] = static_cast<uint8_t>(value >> 16);
        image.rgba[i * 4 + 2] = static_cast<uint8_t>(value >> 8);
        image.rgba[i * 4 + 3] = static_cast<uint8_t>(value);
    }
    return image;
}

std::vector<uint32_t> thumbnailValues(const Image& image)
{
    std::vector<uint32_t> values(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        values[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    return values;
}

bool writeThumbnailPixelsFile(const std::string& path, const Image& image, std::string& error)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(image.width) * image.height * 4);
    for (uint32_t value : thumbnailValues(image)) {
        // Lowest byte first: 0x11223344 is stored as 44 33 22 11, so alpha comes first in the
        // file.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes and can fail by itself, so its result counts too. It runs
    // even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace host
