#pragma once
// An 8-bit RGBA picture in memory, rows top to bottom.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

/// 8-bit RGBA pixels, first row at the top of the picture.
struct Image {
    int width = 0;                  ///< pixels per row
    int height = 0;                 ///< rows
    std::vector<uint8_t> rgba;      ///< width * height * 4 bytes

    /// A black, opaque picture of the given size.
    static Image blank(int width, int height)
    {
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
        return image;
    }

    /// First byte of the pixel at column x, row y (row 0 at the top).
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    /// First byte of the pixel at column x, row y (row 0 at the top).
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

} // namespace host
