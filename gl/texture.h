#pragma once
// A 2D texture record: one routine uploads pixels and sets sampling, leaving
// the caller's texture bindings and unpack alignment as they were.

#include <cstdint>

namespace gl {

/// 2D texture; all fields are 0 when the record is empty. Owners release it with the context current.
struct Texture {
    uint32_t id = 0;               ///< GL texture name, 0 = none
    int32_t width = 0;             ///< width in texels
    int32_t height = 0;            ///< height in texels
    uint32_t internalFormat = 0;   ///< GL internal format as passed to create

    /// Uploads the pixels into a new texture; true when the upload raised no GL error
    /// (errors left pending before the call are cleared first and do not count).
    bool create(int32_t width, int32_t height, uint32_t internalFormat, uint32_t filter, uint32_t wrap,
                const void* pixels, uint32_t pixelFormat, uint32_t pixelType, bool mipmaps);
    /// Replaces the texels of the rectangle at (x, y) of level 0 with `pixels` (tightly
    /// packed rows); true when it raised no GL error. Bindings and unpack alignment stay.
    bool update(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels, uint32_t pixelFormat,
                uint32_t pixelType);
    /// Releases the old texture, then creates a new one; false (record empty) for a size of 0 or less.
    bool recreate(int32_t width, int32_t height, uint32_t internalFormat, uint32_t filter, uint32_t wrap,
                  const void* pixels, uint32_t pixelFormat, uint32_t pixelType, bool mipmaps);
    /// Deletes the texture if any and zeroes the record.
    void release();
};

} // namespace gl
