#include "text/glyph_cells.h"

#include <algorithm>

namespace text {

namespace {

constexpr int32_t channels = 4;
/// Bytes of one texel's bounds in the scratch rows: red, green, blue greatest, then least.
constexpr std::size_t boundBytes = 6;

uint8_t median3(uint8_t a, uint8_t b, uint8_t c)
{
    // For 200, 90 and 140 this is max(90, min(200, 140)) = 140.
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

/// Rows of the atlas the cells cover: the decoded image and its pages.
int32_t atlasRows(const GlyphCells& cells)
{
    return cells.pixels.height + pageRows(cells.pages);
}

/// Atlas row `y`, from the decoded image or the page that holds it.
const unsigned char* atlasRow(const GlyphCells& cells, int32_t y)
{
    const std::size_t rowBytes = static_cast<std::size_t>(cells.pixels.width) * channels;
    if (y < cells.pixels.height)
        return cells.pixels.rgba->data() + static_cast<std::size_t>(y) * rowBytes;
    for (const AtlasPage& page : cells.pages) {
        if (y >= page.firstRow && y < page.firstRow + page.rows)
            return page.rgba->data() + static_cast<std::size_t>(y - page.firstRow) * rowBytes;
    }
    return cells.clearRow.data();
}

/// Fills the cells of one glyph from the atlas: per texel, the bounds over
/// it and its neighbours, clamped to the atlas edge as the sampler clamps.
void fillGlyph(GlyphCells& cells, const fonts::GlyphRecord& glyph, const GlyphCellGrid& grid)
{
    const int32_t lastColumn = cells.pixels.width - 1;
    const int32_t lastRow = atlasRows(cells) - 1;
    const std::size_t rowBounds = static_cast<std::size_t>(grid.columns) * boundBytes;
    uint8_t* scratch = cells.scratch.data();

    // Across: each texel of the rows from one below the box to one above it.
    for (int32_t r = 0; r < grid.rows + 2; ++r) {
        const int32_t y = std::clamp(glyph.atlasBottom - 1 + r, 0, lastRow);
        const unsigned char* row = atlasRow(cells, y);
        uint8_t* out = scratch + static_cast<std::size_t>(r) * rowBounds;
        for (int32_t c = 0; c < grid.columns; ++c) {
            const int32_t x = glyph.atlasLeft + c;
            const unsigned char* left = row + static_cast<std::size_t>(std::clamp(x - 1, 0, lastColumn)) * channels;
            const unsigned char* middle = row + static_cast<std::size_t>(std::clamp(x, 0, lastColumn)) * channels;
            const unsigned char* right = row + static_cast<std::size_t>(std::clamp(x + 1, 0, lastColumn)) * channels;
            uint8_t* bound = out + static_cast<std::size_t>(c) * boundBytes;
            for (int k = 0; k < 3; ++k) {
                bound[k] = std::max({left[k], middle[k], right[k]});
                bound[3 + k] = std::min({left[k], middle[k], right[k]});
            }
        }
    }
    // Up: each texel of the box with the rows below and above it.
    for (int32_t r = 0; r < grid.rows; ++r) {
        const uint8_t* below = scratch + static_cast<std::size_t>(r) * rowBounds;
        const uint8_t* at = below + rowBounds;
        const uint8_t* above = at + rowBounds;
        const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns);
        for (int32_t c = 0; c < grid.columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(c) * boundBytes;
            uint8_t high[3];
            uint8_t low[3];
            for (std::size_t k = 0; k < 3; ++k) {
                high[k] = std::max({below[i + k], at[i + k], above[i + k]});
                low[k] = std::min({below[i + 3 + k], at[i + 3 + k], above[i + 3 + k]});
            }
            grid.highest[cell + static_cast<std::size_t>(c)] = median3(high[0], high[1], high[2]);
            grid.lowest[cell + static_cast<std::size_t>(c)] = median3(low[0], low[1], low[2]);
        }
    }
}

/// Whether glyph `index` of `face`, over `pixels` with pages above when `paged`, has the
/// cells `shared` has for its glyph `index`: the same box, read from the same texels.
bool sameCells(const GlyphCells& shared, const fonts::FontFace& face, const AtlasPixels& pixels, bool paged,
               int32_t index)
{
    if (shared.records == nullptr || static_cast<std::size_t>(index) >= shared.glyphs.size() ||
        shared.glyphs[static_cast<std::size_t>(index)].columns == 0)
        return false;
    const fonts::GlyphRecord& mine = face.glyphs[index];
    const fonts::GlyphRecord& theirs = shared.records[index];
    if (mine.atlasLeft != theirs.atlasLeft || mine.atlasBottom != theirs.atlasBottom ||
        mine.atlasRight != theirs.atlasRight || mine.atlasTop != theirs.atlasTop)
        return false;
    // The cells read the box with the row above it, which past the image's top row is
    // clamped to that row without pages and lies in the first page with them.
    return !paged || mine.atlasTop < pixels.height;
}

} // namespace

void prepareGlyphCells(const fonts::FontFace& face, const AtlasPixels& pixels, GlyphCells& out,
                       const std::vector<AtlasPage>& pages, std::shared_ptr<GlyphCells> shared)
{
    const int32_t count = face.glyphs != nullptr ? std::max(face.glyphCount, 0) : 0;
    out.records = face.glyphs;
    out.pixels = pixels;
    out.pages = pages;
    out.glyphs.assign(static_cast<std::size_t>(count), GlyphCellGrid{});
    out.fromShared.assign(static_cast<std::size_t>(count), false);
    // Only cells over the very same decoded image, without pages of their own, read the same texels.
    if (shared != nullptr && (shared->pixels.rgba != pixels.rgba || shared->pixels.width != pixels.width ||
                              shared->pixels.height != pixels.height || !shared->pages.empty()))
        shared.reset();
    std::size_t total = 0;
    std::size_t largestScratch = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(pixels.width, 0)) * channels;
    bool havePixels = pixels.rgba && pixels.width > 0 && pixels.height > 0 &&
                      pixels.rgba->size() >= rowBytes * static_cast<std::size_t>(pixels.height);
    int32_t nextRow = pixels.height;
    for (const AtlasPage& page : pages) {
        havePixels = havePixels && page.firstRow == nextRow && page.rows > 0 && page.rgba &&
                     page.rgba->size() >= rowBytes * static_cast<std::size_t>(page.rows);
        nextRow = page.firstRow + page.rows;
    }
    out.clearRow.assign(rowBytes, 0);
    std::vector<std::size_t> firstCells(static_cast<std::size_t>(count), 0);
    for (int32_t i = 0; i < count && havePixels; ++i) {
        const fonts::GlyphRecord& glyph = face.glyphs[i];
        const int32_t columns = glyph.atlasRight - glyph.atlasLeft;
        const int32_t rows = glyph.atlasTop - glyph.atlasBottom;
        if (columns <= 0 || rows <= 0)
            continue;
        if (shared != nullptr && sameCells(*shared, face, pixels, !pages.empty(), i)) {
            out.fromShared[static_cast<std::size_t>(i)] = true;
            continue;
        }
        GlyphCellGrid& grid = out.glyphs[static_cast<std::size_t>(i)];
        firstCells[static_cast<std::size_t>(i)] = total;
        grid.columns = columns;
        grid.rows = rows;
        total += static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
        largestScratch = std::max(largestScratch, static_cast<std::size_t>(rows + 2) *
                                                      static_cast<std::size_t>(columns) * boundBytes);
    }
    // Filled glyph by glyph before anyone reads them: no need to clear.
    out.highest.reset(new uint8_t[std::max<std::size_t>(total, 1)]);
    out.lowest.reset(new uint8_t[std::max<std::size_t>(total, 1)]);
    for (std::size_t i = 0; i < out.glyphs.size(); ++i) {
        GlyphCellGrid& grid = out.glyphs[i];
        if (grid.columns == 0)
            continue;
        grid.highest = out.highest.get() + firstCells[i];
        grid.lowest = out.lowest.get() + firstCells[i];
    }
    out.shared = std::any_of(out.fromShared.begin(), out.fromShared.end(), [](bool taken) { return taken; })
                     ? std::move(shared)
                     : nullptr;
    out.filled.reset(new std::atomic<bool>[std::max<std::size_t>(static_cast<std::size_t>(count), 1)]);
    for (int32_t i = 0; i < count; ++i)
        out.filled[static_cast<std::size_t>(i)].store(false, std::memory_order_relaxed);
    out.scratch.assign(largestScratch, uint8_t{0});
}

const GlyphCellGrid* glyphCellsOf(GlyphCells& cells, int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= cells.glyphs.size())
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(index);
    if (cells.fromShared[i])
        return glyphCellsOf(*cells.shared, index);
    const GlyphCellGrid& grid = cells.glyphs[i];
    if (grid.columns == 0)
        return nullptr;
    if (!cells.filled[i].load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(cells.fillMutex);
        if (!cells.filled[i].load(std::memory_order_relaxed)) {
            fillGlyph(cells, cells.records[index], grid);
            cells.filled[i].store(true, std::memory_order_release);
        }
    }
    return &grid;
}

} // namespace text
