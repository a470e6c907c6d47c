#include "effect/shading_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lettora {

namespace {

/// Beyond this many atlas texels per output pixel along either axis the
/// sampler may minify and blend mipmap levels, which the cells do not bound:
/// such a glyph is drawn whole. Magnification holds up to one texel per
/// pixel; the margin keeps clear of how a driver rounds the level of detail.
constexpr float maximumTexelsPerPixel = 0.75f;
/// The shader takes its screen range from derivatives of interpolated
/// coordinates, which at large sizes are a few parts in a thousand off: the
/// thresholds assume a range 5 % smaller than the exact one.
constexpr float screenRangeSafety = 0.95f;
/// Levels of an 8-bit channel kept clear of every threshold, for the
/// filter's and the shader's rounding.
constexpr float medianMargin = 2.0f;
/// A gap without ink narrower than this within a row of cells is shaded
/// rather than cut out: another draw call costs more than its pixels. (This
/// and the limits below are weighed for llvmpipe, where a draw call costs
/// about as much as shading a few hundred pixels.)
constexpr int32_t gapPixels = 24;
/// A row of cells joins the rectangles of the rows below it when that shades
/// at most this many more pixels.
constexpr int64_t mergePixels = 1024;
/// A glyph that would need more rectangles is drawn within their bounding rectangle.
constexpr uint32_t maximumGlyphRects = 48;
/// A glyph's full-alpha area beyond this many rectangles is not left out of the background.
constexpr std::size_t maximumSolidRects = 64;
/// The background is planned in bands of this many rows...
constexpr int32_t bandRows = 16;
/// ...with the edges of what it leaves out moved inward to multiples of this many columns...
constexpr int32_t bandColumnStep = 16;
/// ...and nothing left out narrower than this.
constexpr int32_t minimumSkipColumns = 32;
/// A band joins the rectangles of the bands below when that draws at most
/// this many more background pixels (cheaper than the draw calls it saves).
constexpr int64_t backgroundMergePixels = 4096;
/// A background that would need more rectangles is drawn whole.
constexpr std::size_t maximumBackgroundRects = 160;
/// Screen positions beyond this are clamped before they become pixel indices.
constexpr float farAway = 1.0e7f;

/// Cell thresholds of one glyph, in levels of an 8-bit channel.
struct Thresholds {
    float ink;     ///< a cell whose highest median exceeds this may get alpha above 0
    float solid;   ///< a cell whose lowest median reaches this gets alpha 1 everywhere (above 255: never)
};

/// The letter shader's thresholds for a glyph drawn at the given number of
/// output pixels per atlas texel.
Thresholds thresholdsFor(float pxRange, float pixelsPerTexelX, float pixelsPerTexelY, const ShadingFrame& frame)
{
    // msdfScreenRange: half the distance range times the two scales, at least 1.
    const float range =
        std::max(0.5f * pxRange * (pixelsPerTexelX + pixelsPerTexelY) * screenRangeSafety, 1.0f);
    // Coverage clamp(sd + 0.5) is above 0 for a median above 0.5 - 0.5 / range
    // and exactly 1 from 0.5 + 0.5 / range on.
    float reach = 0.5f / range;
    float solid = (0.5f + 0.5f / range) * 255.0f + medianMargin;
    if (frame.outline) {
        // The outline's coverage comes from |sd|, on both sides of the edge:
        // its band reaches w / 2 + 0.5 pixels out, its glow 0.48 screen ranges.
        const float outlineWidth = std::max(static_cast<float>(frame.height) * 0.006f, 2.0f);
        reach = std::max((outlineWidth * 0.5f + 0.5f) / range, 0.48f);
        solid = 1000.0f;
    }
    return Thresholds{(0.5f - reach) * 255.0f - medianMargin, solid};
}

/// The cell grid of the glyph a placed quad shows, filled; null when the cells do not describe it.
const text::GlyphCellGrid* gridOf(const PlacedGlyph& glyph, const text::FontAtlas& font, text::GlyphCells& cells)
{
    if (font.glyphs == nullptr || cells.records != font.glyphs ||
        static_cast<int32_t>(cells.glyphs.size()) != font.glyphCount)
        return nullptr;
    // Layout substitutes only the fallback for a missing character (a space has no box, hence no quad).
    const text::GlyphRecord* record = font.findGlyph(glyph.codepoint);
    if (record == nullptr)
        record = font.fallback;
    if (record == nullptr)
        return nullptr;
    const bool sameBox = std::lround(glyph.s0 * static_cast<float>(font.width)) == record->atlasLeft &&
                         std::lround(glyph.t0 * static_cast<float>(font.height)) == record->atlasBottom &&
                         std::lround(glyph.s1 * static_cast<float>(font.width)) == record->atlasRight &&
                         std::lround(glyph.t1 * static_cast<float>(font.height)) == record->atlasTop;
    if (!sameBox)
        return nullptr;
    return text::glyphCellsOf(cells, static_cast<int32_t>(record - font.glyphs));
}

/// First pixel whose centre lies at or beyond `edge`.
int32_t pixelEdge(float edge)
{
    return static_cast<int32_t>(std::ceil(std::clamp(edge, -farAway, farAway) - 0.5f));
}

/// Pixel edges of a box's cells (texels) along one axis: cell k holds the
/// pixels whose centres map into it, [edges[k], edges[k + 1]) or the other
/// way round when the fit mirrors the name. The outer cells take one pixel
/// more on each side, for the fraction of a pixel by which rasterisation snaps the quad.
void cellEdges(float from, float to, int32_t cellCount, std::vector<int32_t>& edges)
{
    edges.resize(static_cast<std::size_t>(cellCount) + 1);
    const float span = to - from;
    for (int32_t k = 0; k <= cellCount; ++k)
        edges[static_cast<std::size_t>(k)] =
            pixelEdge(from + span * (static_cast<float>(k) / static_cast<float>(cellCount)));
    const int32_t outward = edges.back() >= edges.front() ? 1 : -1;
    edges.front() -= outward;
    edges.back() += outward;
}

/// Pixels between two cell edges, in either order.
int32_t spanOf(const std::vector<int32_t>& edges, int32_t from, int32_t to)
{
    return std::abs(edges[static_cast<std::size_t>(to)] - edges[static_cast<std::size_t>(from)]);
}

/// Appends the pixel rectangle of cell columns [c0, c1) and cell rows [r0, r1), clipped to the output.
void appendRect(const std::vector<int32_t>& columnEdges, const std::vector<int32_t>& rowEdges, int32_t c0, int32_t c1,
                int32_t r0, int32_t r1, const ShadingFrame& frame, std::vector<PixelRect>& out)
{
    const int32_t xa = columnEdges[static_cast<std::size_t>(c0)];
    const int32_t xb = columnEdges[static_cast<std::size_t>(c1)];
    const int32_t ya = rowEdges[static_cast<std::size_t>(r0)];
    const int32_t yb = rowEdges[static_cast<std::size_t>(r1)];
    const int32_t x0 = std::max(std::min(xa, xb), 0);
    const int32_t x1 = std::min(std::max(xa, xb), frame.width);
    const int32_t y0 = std::max(std::min(ya, yb), 0);
    const int32_t y1 = std::min(std::max(ya, yb), frame.height);
    if (x1 > x0 && y1 > y0)
        out.push_back(PixelRect{x0, y0, x1 - x0, y1 - y0});
}

/// Pixels shaded by runs (start and end cell pairs) over cell rows [r0, r1).
int64_t runArea(const std::vector<int32_t>& runs, const ShadingPlan& plan, int32_t r0, int32_t r1)
{
    int64_t columns = 0;
    for (std::size_t i = 0; i < runs.size(); i += 2)
        columns += spanOf(plan.columnEdges, runs[i], runs[i + 1]);
    return columns * spanOf(plan.rowEdges, r0, r1);
}

/// Joins the runs of one more row to those of a group of rows when both have
/// as many runs, the joined runs stay apart and the join shades few extra pixels.
bool joinRuns(ShadingPlan& plan, int32_t groupBottom, int32_t row)
{
    std::vector<int32_t>& group = plan.groupRuns;
    const std::vector<int32_t>& runs = plan.runs;
    if (group.size() != runs.size())
        return false;
    const int64_t before = runArea(group, plan, groupBottom, row) + runArea(runs, plan, row, row + 1);
    int64_t columns = 0;
    int32_t previousEnd = -1;
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        const int32_t start = std::min(group[i], runs[i]);
        const int32_t end = std::max(group[i + 1], runs[i + 1]);
        if (start < previousEnd)
            return false;
        previousEnd = end;
        columns += spanOf(plan.columnEdges, start, end);
    }
    if (columns * spanOf(plan.rowEdges, groupBottom, row + 1) - before > mergePixels)
        return false;
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        group[i] = std::min(group[i], runs[i]);
        group[i + 1] = std::max(group[i + 1], runs[i + 1]);
    }
    return true;
}

/// The scissor rectangles of one glyph's cells above the ink threshold.
void planGlyphRects(const text::GlyphCells& cells, const text::GlyphCellGrid& grid, float inkThreshold,
                    const ShadingFrame& frame, ShadingPlan& plan)
{
    int32_t groupBottom = -1;
    auto flush = [&](int32_t groupTop) {
        if (groupBottom < 0)
            return;
        for (std::size_t i = 0; i < plan.groupRuns.size(); i += 2)
            appendRect(plan.columnEdges, plan.rowEdges, plan.groupRuns[i], plan.groupRuns[i + 1], groupBottom,
                       groupTop, frame, plan.glyphRects);
        groupBottom = -1;
    };
    for (int32_t row = 0; row < grid.rows; ++row) {
        const uint8_t* highest =
            cells.highest.get() + grid.firstCell + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
        plan.runs.clear();
        for (int32_t column = 0; column < grid.columns; ++column) {
            if (static_cast<float>(highest[column]) <= inkThreshold)
                continue;
            if (!plan.runs.empty() && spanOf(plan.columnEdges, plan.runs.back(), column) < gapPixels) {
                plan.runs.back() = column + 1;
            } else {
                plan.runs.push_back(column);
                plan.runs.push_back(column + 1);
            }
        }
        if (plan.runs.empty()) {
            flush(row);
            continue;
        }
        if (groupBottom >= 0 && joinRuns(plan, groupBottom, row))
            continue;
        flush(row);
        groupBottom = row;
        plan.groupRuns = plan.runs;
    }
    flush(grid.rows);
}

/// The pixels of one glyph's inner cells at full alpha, appended to plan.solidRects.
void planSolidRects(const text::GlyphCells& cells, const text::GlyphCellGrid& grid, float solidThreshold,
                    const ShadingFrame& frame, ShadingPlan& plan)
{
    const std::size_t limit = plan.solidRects.size() + maximumSolidRects;
    int32_t groupBottom = -1;
    auto flush = [&](int32_t groupTop) {
        // Past the limit the rest is simply not left out of the background.
        if (groupBottom >= 0 && plan.solidRects.size() + plan.groupRuns.size() / 2 <= limit) {
            for (std::size_t i = 0; i < plan.groupRuns.size(); i += 2)
                appendRect(plan.columnEdges, plan.rowEdges, plan.groupRuns[i], plan.groupRuns[i + 1], groupBottom,
                           groupTop, frame, plan.solidRects);
        }
        groupBottom = -1;
    };
    // The border cells are left out: their outer pixels may lie on the quad's edge.
    for (int32_t row = 1; row + 1 < grid.rows; ++row) {
        const uint8_t* lowest =
            cells.lowest.get() + grid.firstCell + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
        plan.runs.clear();
        for (int32_t column = 1; column + 1 < grid.columns; ++column) {
            if (static_cast<float>(lowest[column]) < solidThreshold)
                continue;
            if (!plan.runs.empty() && plan.runs.back() == column)
                plan.runs.back() = column + 1;
            else {
                plan.runs.push_back(column);
                plan.runs.push_back(column + 1);
            }
        }
        if (groupBottom >= 0 && plan.runs == plan.groupRuns)
            continue;
        flush(row);
        if (!plan.runs.empty()) {
            groupBottom = row;
            plan.groupRuns = plan.runs;
        }
    }
    flush(std::max(grid.rows - 1, 0));
}

/// Plans one glyph; returns false when its quad is not drawn magnified.
bool planGlyph(const PlacedGlyph& glyph, const text::FontAtlas& font, text::GlyphCells* cells,
               const ShadingFrame& frame, ShadingPlan& plan, GlyphShading& shading)
{
    shading = GlyphShading{};
    if (glyph.visible == 0.0f) {
        shading.cover = GlyphCover::Skip;   // alpha = coverage x 0 wherever it lands
        return true;
    }
    const float texelsX = std::fabs(glyph.s1 - glyph.s0) * static_cast<float>(font.width);
    const float texelsY = std::fabs(glyph.t1 - glyph.t0) * static_cast<float>(font.height);
    const float pixelsPerTexelX = std::fabs(glyph.right - glyph.left) / texelsX;
    const float pixelsPerTexelY = std::fabs(glyph.top - glyph.bottom) / texelsY;
    const float leastPixelsPerTexel = 1.0f / maximumTexelsPerPixel;
    // Written so that NaN and infinite sizes fail too.
    if (!(pixelsPerTexelX >= leastPixelsPerTexel && pixelsPerTexelY >= leastPixelsPerTexel) ||
        !std::isfinite(pixelsPerTexelX) || !std::isfinite(pixelsPerTexelY) || !std::isfinite(glyph.left) ||
        !std::isfinite(glyph.bottom))
        return false;
    const text::GlyphCellGrid* grid = cells != nullptr ? gridOf(glyph, font, *cells) : nullptr;
    if (grid == nullptr)
        return true;
    cellEdges(glyph.left, glyph.right, grid->columns, plan.columnEdges);
    cellEdges(glyph.bottom, glyph.top, grid->rows, plan.rowEdges);
    const Thresholds thresholds = thresholdsFor(font.pxRange, pixelsPerTexelX, pixelsPerTexelY, frame);

    shading.firstRect = static_cast<uint32_t>(plan.glyphRects.size());
    planGlyphRects(*cells, *grid, thresholds.ink, frame, plan);
    shading.rectCount = static_cast<uint32_t>(plan.glyphRects.size()) - shading.firstRect;
    if (shading.rectCount == 0) {
        shading.cover = GlyphCover::Skip;
        return true;
    }
    if (shading.rectCount > maximumGlyphRects) {
        PixelRect bounds = plan.glyphRects[shading.firstRect];
        for (uint32_t i = shading.firstRect + 1; i < shading.firstRect + shading.rectCount; ++i) {
            const PixelRect& rect = plan.glyphRects[i];
            const int32_t x1 = std::max(bounds.x + bounds.width, rect.x + rect.width);
            const int32_t y1 = std::max(bounds.y + bounds.height, rect.y + rect.height);
            bounds.x = std::min(bounds.x, rect.x);
            bounds.y = std::min(bounds.y, rect.y);
            bounds.width = x1 - bounds.x;
            bounds.height = y1 - bounds.y;
        }
        plan.glyphRects.resize(shading.firstRect);
        plan.glyphRects.push_back(bounds);
        shading.rectCount = 1;
    }
    shading.cover = GlyphCover::Rects;
    if (thresholds.solid <= 255.0f)
        planSolidRects(*cells, *grid, thresholds.solid, frame, plan);
    return true;
}

/// The intersection of two sorted lists of disjoint [start, end) pairs, into `out`.
void intersect(const std::vector<int32_t>& a, const std::vector<int32_t>& b, std::vector<int32_t>& out)
{
    out.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const int32_t start = std::max(a[i], b[j]);
        const int32_t end = std::min(a[i + 1], b[j + 1]);
        if (end > start) {
            out.push_back(start);
            out.push_back(end);
        }
        if (a[i + 1] < b[j + 1])
            i += 2;
        else
            j += 2;
    }
}

/// Columns at full alpha on every row of the band [bottom, top): the
/// intersection over its rows of the union of the solid rectangles there.
void solidColumnsOfBand(int32_t bottom, int32_t top, ShadingPlan& plan)
{
    // The union changes only where a rectangle starts or ends: one row of each stretch decides.
    std::vector<int32_t>& result = plan.bandIntervals;
    result.clear();
    bool first = true;
    int32_t row = bottom;
    std::vector<int32_t>& rowUnion = plan.intervals;
    std::vector<int32_t>& scratch = plan.gaps;
    while (row < top) {
        int32_t next = top;
        rowUnion.clear();
        for (const PixelRect& rect : plan.solidRects) {
            if (rect.y <= row && row < rect.y + rect.height) {
                rowUnion.push_back(rect.x);
                rowUnion.push_back(rect.x + rect.width);
                next = std::min(next, rect.y + rect.height);
            } else if (rect.y > row) {
                next = std::min(next, rect.y);
            }
        }
        // Sort the pairs by start and merge them.
        for (std::size_t i = 2; i < rowUnion.size(); i += 2) {
            for (std::size_t j = i; j >= 2 && rowUnion[j - 2] > rowUnion[j]; j -= 2) {
                std::swap(rowUnion[j - 2], rowUnion[j]);
                std::swap(rowUnion[j - 1], rowUnion[j + 1]);
            }
        }
        std::size_t merged = 0;
        for (std::size_t i = 0; i < rowUnion.size(); i += 2) {
            if (merged > 0 && rowUnion[i] <= rowUnion[merged - 1]) {
                rowUnion[merged - 1] = std::max(rowUnion[merged - 1], rowUnion[i + 1]);
            } else {
                rowUnion[merged] = rowUnion[i];
                rowUnion[merged + 1] = rowUnion[i + 1];
                merged += 2;
            }
        }
        rowUnion.resize(merged);
        if (first) {
            result = rowUnion;
            first = false;
        } else {
            intersect(result, rowUnion, scratch);
            result = scratch;
        }
        if (result.empty())
            return;
        row = next;
    }
}

/// Widens the background intervals of a group of rows to take in those of
/// the next band when both have as many, they stay apart and few pixels are added.
bool joinGaps(ShadingPlan& plan, int32_t bandHeight, int32_t groupHeight)
{
    std::vector<int32_t>& group = plan.previousGaps;
    const std::vector<int32_t>& band = plan.gaps;
    if (group.size() != band.size())
        return false;
    int64_t before = 0;
    int64_t after = 0;
    int32_t previousEnd = -1;
    for (std::size_t i = 0; i < band.size(); i += 2) {
        const int32_t start = std::min(group[i], band[i]);
        const int32_t end = std::max(group[i + 1], band[i + 1]);
        if (start < previousEnd)
            return false;
        previousEnd = end;
        before += static_cast<int64_t>(group[i + 1] - group[i]) * groupHeight +
                  static_cast<int64_t>(band[i + 1] - band[i]) * bandHeight;
        after += static_cast<int64_t>(end - start) * (groupHeight + bandHeight);
    }
    if (after - before > backgroundMergePixels)
        return false;
    for (std::size_t i = 0; i < band.size(); i += 2) {
        group[i] = std::min(group[i], band[i]);
        group[i + 1] = std::max(group[i + 1], band[i + 1]);
    }
    return true;
}

/// The background's rectangles: everything but the columns that a glyph
/// covers with alpha 1 on every row of a band.
void planBackground(const ShadingFrame& frame, ShadingPlan& plan)
{
    plan.backgroundRects.clear();
    plan.backgroundWhole = true;
    if (plan.solidRects.empty())
        return;
    int32_t groupBottom = 0;
    bool grouped = false;
    bool leftOut = false;
    auto flush = [&](int32_t groupTop) {
        if (!grouped)
            return;
        for (std::size_t i = 0; i < plan.previousGaps.size(); i += 2)
            plan.backgroundRects.push_back(PixelRect{plan.previousGaps[i], groupBottom,
                                                     plan.previousGaps[i + 1] - plan.previousGaps[i],
                                                     groupTop - groupBottom});
        grouped = false;
    };
    for (int32_t bottom = 0; bottom < frame.height; bottom += bandRows) {
        const int32_t top = std::min(bottom + bandRows, frame.height);
        solidColumnsOfBand(bottom, top, plan);
        plan.gaps.clear();
        int32_t column = 0;
        for (std::size_t i = 0; i < plan.bandIntervals.size(); i += 2) {
            // Whole steps inward, so that neighbouring bands often agree and share a rectangle.
            const int32_t start = (plan.bandIntervals[i] + bandColumnStep - 1) / bandColumnStep * bandColumnStep;
            const int32_t end = plan.bandIntervals[i + 1] / bandColumnStep * bandColumnStep;
            if (end - start < minimumSkipColumns)
                continue;
            if (start > column) {
                plan.gaps.push_back(column);
                plan.gaps.push_back(start);
            }
            column = end;
        }
        if (column < frame.width) {
            plan.gaps.push_back(column);
            plan.gaps.push_back(frame.width);
        }
        leftOut = leftOut || plan.gaps.size() != 2 || plan.gaps[0] != 0 || plan.gaps[1] != frame.width;
        if (grouped && joinGaps(plan, top - bottom, bottom - groupBottom))
            continue;
        flush(bottom);
        groupBottom = bottom;
        grouped = true;
        plan.previousGaps = plan.gaps;
    }
    flush(frame.height);
    // Nothing left out, or too many rectangles for what is: one draw of the whole output.
    if (!leftOut || plan.backgroundRects.size() > maximumBackgroundRects) {
        plan.backgroundRects.clear();
        return;
    }
    plan.backgroundWhole = false;
}

} // namespace

void planShading(const std::vector<PlacedGlyph>& glyphs, const text::FontAtlas& font, text::GlyphCells* cells,
                 const ShadingFrame& frame, ShadingPlan& plan)
{
    plan.glyphs.resize(glyphs.size());
    plan.glyphRects.clear();
    plan.solidRects.clear();
    plan.atlasMagnified = true;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!planGlyph(glyphs[i], font, cells, frame, plan, plan.glyphs[i]))
            plan.atlasMagnified = false;
    }
    planBackground(frame, plan);
}

void reserveShadingPlan(ShadingPlan& plan)
{
    constexpr std::size_t everydayGlyphs = 64;
    constexpr std::size_t cellsAcross = 256;
    plan.glyphs.reserve(everydayGlyphs);
    plan.glyphRects.reserve(everydayGlyphs * 16);
    plan.solidRects.reserve(everydayGlyphs * 16);
    plan.backgroundRects.reserve(maximumBackgroundRects + cellsAcross);
    plan.columnEdges.reserve(cellsAcross + 1);
    plan.rowEdges.reserve(cellsAcross + 1);
    plan.runs.reserve(cellsAcross * 2);
    plan.groupRuns.reserve(cellsAcross * 2);
    for (std::vector<int32_t>* intervals : {&plan.intervals, &plan.bandIntervals, &plan.previousGaps, &plan.gaps})
        intervals->reserve(everydayGlyphs * 16 * 2 + 2);
}

void planEverything(const std::vector<PlacedGlyph>& glyphs, ShadingPlan& plan)
{
    plan.glyphs.assign(glyphs.size(), GlyphShading{});
    plan.glyphRects.clear();
    plan.solidRects.clear();
    plan.backgroundRects.clear();
    plan.backgroundWhole = true;
    plan.atlasMagnified = false;
}

} // namespace lettora
