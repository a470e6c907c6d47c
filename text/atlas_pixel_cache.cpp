#include "text/atlas_pixel_cache.h"

#include <climits>
#include <cstring>
#include <mutex>

// The only translation unit that compiles stb_image's decoder; the atlases
// are PNG, so every other format is left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace text {

namespace {

/// One decoded atlas, keyed by the address of its PNG bytes.
struct CacheEntry {
    const unsigned char* png;                                  ///< key: the face's PNG bytes
    std::shared_ptr<const std::vector<unsigned char>> rgba;    ///< decoded pixels, bottom row first
    int width;                                                 ///< pixels per row
    int height;                                                ///< rows
};

/// The cache and its lock come into being on first use and live until the
/// module's static teardown. Entries are never removed.
struct PixelCache {
    std::mutex mutex;                 ///< guards entries
    std::vector<CacheEntry> entries;  ///< in order of first decode
};

PixelCache& pixelCache()
{
    static PixelCache cache;
    return cache;
}

/// Decodes a PNG into RGBA8 with the rows reversed, so that row 0 is the
/// image's bottom row, as the atlas boxes count rows.
bool decodeBottomUp(const FontFace& face, std::vector<unsigned char>& rgba, int& width, int& height)
{
    if (face.png == nullptr || face.pngSize == 0 || face.pngSize > static_cast<uint64_t>(INT_MAX))
        return false;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(face.png, static_cast<int>(face.pngSize), &width, &height, &channels, 4);
    if (decoded == nullptr)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const stbi_uc* source = decoded + static_cast<std::size_t>(height - 1 - row) * rowBytes;
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * rowBytes, source, rowBytes);
    }
    stbi_image_free(decoded);
    return true;
}

} // namespace

bool acquireAtlasPixels(const FontFace& face, AtlasPixels& out)
{
    PixelCache& cache = pixelCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (const CacheEntry& entry : cache.entries) {
        if (entry.png == face.png) {
            out.rgba = entry.rgba;
            out.width = entry.width;
            out.height = entry.height;
            return true;
        }
    }

    auto rgba = std::make_shared<std::vector<unsigned char>>();
    int width = 0;
    int height = 0;
    if (!decodeBottomUp(face, *rgba, width, height))
        return false;
    cache.entries.push_back(CacheEntry{face.png, rgba, width, height});
    out.rgba = std::move(rgba);
    out.width = width;
    out.height = height;
    return true;
}

std::size_t atlasPixelCacheSize()
{
    PixelCache& cache = pixelCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.entries.size();
}

} // namespace text
