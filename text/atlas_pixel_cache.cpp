#include "text/atlas_pixel_cache.h"

#include "text/atlas_png.h"

#include <mutex>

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

    // The decoder writes the rows bottom-up, as the atlas boxes count them.
    auto rgba = std::make_shared<std::vector<unsigned char>>();
    int width = 0;
    int height = 0;
    if (decodeAtlasPng(face.png, static_cast<std::size_t>(face.pngSize), *rgba, width, height) != AtlasPngResult::decoded)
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
