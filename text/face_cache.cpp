#include "text/face_cache.h"

#include "text/atlas_png.h"

#include <mutex>
#include <vector>

namespace text {

namespace {

/// The entries and their lock come into being on first use and live until the
/// module's static teardown. Entries are never removed, so their addresses stay.
struct FaceCache {
    std::mutex mutex;                                ///< guards entries and every entry's cells pointer
    std::vector<std::unique_ptr<FaceEntry>> entries; ///< in order of first use
};

FaceCache& faceCache()
{
    static FaceCache cache;
    return cache;
}

/// The entry of `face`, decoding the atlas into a new one when there is none;
/// null when it cannot be decoded. The caller holds the cache's lock.
FaceEntry* findOrDecode(FaceCache& cache, const fonts::FontFace& face)
{
    for (const std::unique_ptr<FaceEntry>& entry : cache.entries) {
        if (entry->png == face.png)
            return entry.get();
    }
    // The decoder writes the rows bottom-up, as the atlas boxes count them.
    auto rgba = std::make_shared<std::vector<unsigned char>>();
    int width = 0;
    int height = 0;
    if (decodeAtlasPng(face.png, static_cast<std::size_t>(face.pngSize), *rgba, width, height) != AtlasPngResult::decoded)
        return nullptr;
    auto entry = std::make_unique<FaceEntry>();
    entry->png = face.png;
    entry->face = face;
    entry->pixels = AtlasPixels{std::move(rgba), width, height};
    cache.entries.push_back(std::move(entry));
    return cache.entries.back().get();
}

} // namespace

bool acquireAtlasPixels(const fonts::FontFace& face, AtlasPixels& out)
{
    FaceCache& cache = faceCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    const FaceEntry* entry = findOrDecode(cache, face);
    if (entry == nullptr)
        return false;
    out = entry->pixels;
    return true;
}

std::shared_ptr<GlyphCells> acquireGlyphCells(const fonts::FontFace& face)
{
    FaceCache& cache = faceCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    FaceEntry* entry = findOrDecode(cache, face);
    if (entry == nullptr)
        return nullptr;
    if (!entry->cells) {
        auto cells = std::make_shared<GlyphCells>();
        prepareGlyphCells(entry->face, entry->pixels, *cells);
        entry->cells = std::move(cells);
    }
    return entry->cells;
}

std::size_t faceCacheSize()
{
    FaceCache& cache = faceCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.entries.size();
}

} // namespace text
