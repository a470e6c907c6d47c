#include "effect/shading_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lettora {

namespace {

// ---- What the letter shader computes, line by line (nc_text with the msdf
// snippet). The thresholds below are derived from these alone; the shading
// identity test renders every look both trimmed and whole to prove they agree.

/// `sdPx = (median3(s.rgb) - 0.5) * spr;`: the outline lies at this median.
constexpr float edgeMedian = 0.5f;
/// `return max(0.5 * dot(unitRange, screenTexSize), 1.0);`: the screen range
/// is half the distance range times the two scales...
constexpr float screenRangeHalf = 0.5f;
/// ...and at least this.
constexpr float leastScreenRange = 1.0f;
/// `float cov = clamp(sd + 0.5, 0.0, 1.0);`: coverage is above 0 from this
/// many pixels outside the outline on and exactly 1 from as many inside.
constexpr float coverageReach = 0.5f;
/// `float w = max(uOut.y * 0.006, 2.0);`: the neon outline's width per output row...
constexpr float outlineWidthPerRow = 0.006f;
/// ...and its least width, pixels.
constexpr float outlineLeastWidth = 2.0f;
/// `cov = clamp(w * 0.5 - abs(sd) + 0.5, 0.0, 1.0);`: the outline's coverage
/// is above 0 up to half its width and this many pixels from the edge, on both sides.
constexpr float outlineCoverageReach = 0.5f;
/// `float R = 0.48 * msdfScreenRange(vAtlas);` with
/// `glow = (1.0 - smoothstep(0.0, R, abs(sd))) * 0.6;`: the glow is exactly 0
/// from this many screen ranges from the edge on, on both sides.
constexpr float glowReachRanges = 0.48f;

// ---- How safely the thresholds are kept.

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
/// A threshold no cell's median reaches.
constexpr float neverReached = 1000.0f;

// ---- What a rectangle is worth. These are weighed for llvmpipe, where a draw
// call costs about as much as shading a few hundred pixels and the host's
// thread a few microseconds. A glyph's rectangle takes a draw call of its own;
// the background draws up to 16 rectangles per call, so its rectangles are cheap.

/// A gap without ink narrower than this within a row of cells is shaded
/// rather than cut out: another draw call costs more than its pixels.
constexpr int32_t gapPixels = 64;
/// A row of cells joins the rectangles of the rows below it when that shades
/// at most this many more pixels.
constexpr int64_t mergePixels = 2048;
/// A glyph that would need more rectangles is drawn within their bounding rectangle.
constexpr uint32_t maximumGlyphRects = 48;
/// A glyph's full-alpha area beyond this many rectangles is not left out of the background.
constexpr std::size_t maximumSolidRects = 64;
/// The background is planned in bands of this many rows.
constexpr int32_t bandRows = 16;

/// How finely the background is cut around what it leaves out.
struct BackgroundGrain {
    int32_t columnStep;      ///< edges of what is left out move inward to multiples of this many columns
    int32_t minimumSkip;     ///< nothing narrower than this many columns is left out
    int64_t mergePixels;     ///< a band joins the rectangles below it when that draws at most this many more pixels
};

/// Tried in turn: the fine grain leaves out the most, but a long name's many
/// strokes may need more rectangles than maximumBackgroundRects, and then the
/// coarse one still leaves out their widest parts.
constexpr BackgroundGrain backgroundGrains[] = {
    {4, 8, 2048},
    {16, 32, 4096},
};
/// A background that would need more rectangles in every grain is drawn whole.
constexpr std::size_t maximumBackgroundRects = 384;
/// Screen positions beyond this are clamped before they become pixel indices.
constexpr float farAway = 1.0e7f;
/// Glyphs of the names of everyday use, for the lists' first storage.
constexpr std::size_t everydayGlyphs = 64;
/// Cells across a glyph box of the embedded atlases, at most.
constexpr std::size_t cellsAcross = 256;

/// Cell thresholds of one glyph, in levels of an 8-bit channel.
struct Thresholds {
    float ink;     ///< a cell whose highest median exceeds this may get alpha above 0
    float blank;   ///< ...unless its lowest median exceeds this: alpha 0 everywhere (above 255: never)
    float solid;   ///< a cell whose lowest median reaches this gets alpha 1 everywhere (above 255: never)
};

/// The letter shader's thresholds for a glyph drawn at the given number of
/// output pixels per atlas texel.
Thresholds thresholdsFor(float pxRange, float pixelsPerTexelX, float pixelsPerTexelY, const ShadingFrame& frame)
{
    const float range = std::max(
        screenRangeHalf * pxRange * (pixelsPerTexelX + pixelsPerTexelY) * screenRangeSafety, leastScreenRange);
    if (!frame.outline) {
        // Filled letters: ink from half a pixel outside the edge, solid from half a pixel inside.
        const float reach = coverageReach / range;
        return Thresholds{(edgeMedian - reach) * 255.0f - medianMargin, neverReached,
                          (edgeMedian + reach) * 255.0f + medianMargin};
    }
    // The outline and its glow come from |sd|: a band as wide on both sides
    // of the edge, alpha 0 beyond it inside as well as outside, never alpha 1 over a cell.
    const float outlineWidth = std::max(static_cast<float>(frame.height) * outlineWidthPerRow, outlineLeastWidth);
    const float reach = std::max((outlineWidth * 0.5f + outlineCoverageReach) / range, glowReachRanges);
    return Thresholds{(edgeMedian - reach) * 255.0f - medianMargin, (edgeMedian + reach) * 255.0f + medianMargin,
                      neverReached};
}

/// The cell grid of the glyph a placed quad shows, filled; null when the cells do not describe it.
const text::GlyphCellGrid* gridOf(const PlacedGlyph& glyph, const text::FontAtlas& font, text::GlyphCells& cells)
{
    if (font.glyphs == nullptr || glyph.faceGlyphs != font.glyphs || cells.records != font.glyphs)
        return nullptr;
    return text::glyphCellsOf(cells, glyph.glyphIndex);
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
int32_t pixelsBetween(const std::vector<int32_t>& edges, int32_t from, int32_t to)
{
    return std::abs(edges[static_cast<std::size_t>(to)] - edges[static_cast<std::size_t>(from)]);
}

/// Appends the pixel rectangle of cell columns `columns` and cell rows [r0, r1), clipped to the output.
void appendCellRect(const ShadingScratch& scratch, Span columns, int32_t r0, int32_t r1, const ShadingFrame& frame,
                    std::vector<PixelRect>& out)
{
    const int32_t xa = scratch.columnEdges[static_cast<std::size_t>(columns.start)];
    const int32_t xb = scratch.columnEdges[static_cast<std::size_t>(columns.end)];
    const int32_t ya = scratch.rowEdges[static_cast<std::size_t>(r0)];
    const int32_t yb = scratch.rowEdges[static_cast<std::size_t>(r1)];
    const int32_t x0 = std::max(std::min(xa, xb), 0);
    const int32_t x1 = std::min(std::max(xa, xb), frame.width);
    const int32_t y0 = std::max(std::min(ya, yb), 0);
    const int32_t y1 = std::min(std::max(ya, yb), frame.height);
    if (x1 > x0 && y1 > y0)
        out.push_back(PixelRect{x0, y0, x1 - x0, y1 - y0});
}

/// The skeleton of the three planners: rows from `first` to `end` in steps
/// of `step`; each row's spans (none: the row ends the group below it); a
/// row joins the group of rows below it when `join` allows (and widens its
/// spans), otherwise the group is handed to `emit` with its rows [bottom, top)
/// and the row starts a new group.
template <typename SpansOfRow, typename Join, typename Emit>
void groupRows(int32_t first, int32_t end, int32_t step, std::vector<Span>& rowSpans, std::vector<Span>& groupSpans,
               SpansOfRow spansOfRow, Join join, Emit emit)
{
    int32_t groupBottom = first;
    bool grouped = false;
    auto flush = [&](int32_t groupTop) {
        if (grouped)
            emit(groupSpans, groupBottom, groupTop);
        grouped = false;
    };
    for (int32_t bottom = first; bottom < end; bottom += step) {
        const int32_t top = std::min(bottom + step, end);
        rowSpans.clear();
        spansOfRow(bottom, top, rowSpans);
        if (rowSpans.empty()) {
            flush(bottom);
            continue;
        }
        if (grouped && join(groupSpans, rowSpans, groupBottom, bottom, top))
            continue;
        flush(bottom);
        groupBottom = bottom;
        grouped = true;
        groupSpans = rowSpans;
    }
    flush(std::max(first, end));
}

/// Joins the spans of one more row to those of a group when both have as
/// many, the joined spans stay apart and the join costs `extra(...)` at most
/// `limit`; `cost(spans, bottom, top)` is what spans shade over rows [bottom, top).
template <typename Cost>
bool widenGroup(std::vector<Span>& group, const std::vector<Span>& row, int32_t groupBottom, int32_t bottom,
                int32_t top, int64_t limit, Cost cost)
{
    if (group.size() != row.size())
        return false;
    int64_t widened = 0;
    int32_t previousEnd = -1;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Span joined{std::min(group[i].start, row[i].start), std::max(group[i].end, row[i].end)};
        if (joined.start < previousEnd)
            return false;
        previousEnd = joined.end;
        widened += cost(joined, groupBottom, top);
    }
    int64_t before = 0;
    for (std::size_t i = 0; i < row.size(); ++i)
        before += cost(group[i], groupBottom, bottom) + cost(row[i], bottom, top);
    if (widened - before > limit)
        return false;
    for (std::size_t i = 0; i < row.size(); ++i)
        group[i] = Span{std::min(group[i].start, row[i].start), std::max(group[i].end, row[i].end)};
    return true;
}

/// The scissor rectangles of one glyph's cells that may get alpha above 0.
void planGlyphRects(const text::GlyphCellGrid& grid, const Thresholds& thresholds, const ShadingFrame& frame,
                    ShadingScratch& scratch, std::vector<PixelRect>& out)
{
    auto spansOfRow = [&](int32_t row, int32_t, std::vector<Span>& spans) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
        const uint8_t* highest = grid.highest + rowStart;
        const uint8_t* lowest = grid.lowest + rowStart;
        for (int32_t column = 0; column < grid.columns; ++column) {
            if (static_cast<float>(highest[column]) <= thresholds.ink ||
                static_cast<float>(lowest[column]) > thresholds.blank)
                continue;
            if (!spans.empty() && pixelsBetween(scratch.columnEdges, spans.back().end, column) < gapPixels)
                spans.back().end = column + 1;
            else
                spans.push_back(Span{column, column + 1});
        }
    };
    auto pixelCost = [&](Span span, int32_t r0, int32_t r1) {
        return static_cast<int64_t>(pixelsBetween(scratch.columnEdges, span.start, span.end)) *
               pixelsBetween(scratch.rowEdges, r0, r1);
    };
    auto join = [&](std::vector<Span>& group, const std::vector<Span>& row, int32_t groupBottom, int32_t bottom,
                    int32_t top) { return widenGroup(group, row, groupBottom, bottom, top, mergePixels, pixelCost); };
    auto emit = [&](const std::vector<Span>& spans, int32_t bottom, int32_t top) {
        for (const Span& span : spans)
            appendCellRect(scratch, span, bottom, top, frame, out);
    };
    groupRows(0, grid.rows, 1, scratch.rowSpans, scratch.groupSpans, spansOfRow, join, emit);
}

/// The pixels of one glyph's inner cells at full alpha, appended to scratch.solidRects.
void planSolidRects(const text::GlyphCellGrid& grid, float solidThreshold, const ShadingFrame& frame,
                    ShadingScratch& scratch)
{
    const std::size_t limit = scratch.solidRects.size() + maximumSolidRects;
    // The border cells are left out: their outer pixels may lie on the quad's edge.
    auto spansOfRow = [&](int32_t row, int32_t, std::vector<Span>& spans) {
        const uint8_t* lowest = grid.lowest +
                                static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
        for (int32_t column = 1; column + 1 < grid.columns; ++column) {
            if (static_cast<float>(lowest[column]) < solidThreshold)
                continue;
            if (!spans.empty() && spans.back().end == column)
                spans.back().end = column + 1;
            else
                spans.push_back(Span{column, column + 1});
        }
    };
    auto sameSpans = [](std::vector<Span>& group, const std::vector<Span>& row, int32_t, int32_t, int32_t) {
        return std::equal(group.begin(), group.end(), row.begin(), row.end(),
                          [](Span a, Span b) { return a.start == b.start && a.end == b.end; });
    };
    auto emit = [&](const std::vector<Span>& spans, int32_t bottom, int32_t top) {
        // Past the limit the rest is simply not left out of the background.
        if (scratch.solidRects.size() + spans.size() > limit)
            return;
        for (const Span& span : spans)
            appendCellRect(scratch, span, bottom, top, frame, scratch.solidRects);
    };
    groupRows(1, grid.rows - 1, 1, scratch.rowSpans, scratch.groupSpans, spansOfRow, sameSpans, emit);
}

/// The smallest rectangle holding a glyph's rectangles [first, end of `rects`), which replaces them.
void boundRects(std::vector<PixelRect>& rects, uint32_t first)
{
    PixelRect bounds = rects[first];
    for (std::size_t i = first + 1; i < rects.size(); ++i) {
        const PixelRect& rect = rects[i];
        const int32_t x1 = std::max(bounds.x + bounds.width, rect.x + rect.width);
        const int32_t y1 = std::max(bounds.y + bounds.height, rect.y + rect.height);
        bounds.x = std::min(bounds.x, rect.x);
        bounds.y = std::min(bounds.y, rect.y);
        bounds.width = x1 - bounds.x;
        bounds.height = y1 - bounds.y;
    }
    rects.resize(first);
    rects.push_back(bounds);
}

/// What drawing one glyph's rectangles [first, end of `rects`) costs, in
/// pixels: their area, and for each rectangle the pixels a merge may add to
/// save one; past maximumGlyphRects, their bounding rectangle.
int64_t rectsCost(const std::vector<PixelRect>& rects, std::size_t first)
{
    int64_t cost = 0;
    int32_t x0 = INT32_MAX;
    int32_t y0 = INT32_MAX;
    int32_t x1 = INT32_MIN;
    int32_t y1 = INT32_MIN;
    for (std::size_t i = first; i < rects.size(); ++i) {
        const PixelRect& rect = rects[i];
        cost += static_cast<int64_t>(rect.width) * rect.height + mergePixels;
        x0 = std::min(x0, rect.x);
        y0 = std::min(y0, rect.y);
        x1 = std::max(x1, rect.x + rect.width);
        y1 = std::max(y1, rect.y + rect.height);
    }
    if (rects.size() - first > maximumGlyphRects)
        return static_cast<int64_t>(x1 - x0) * (y1 - y0) + mergePixels;
    return cost;
}

/// Plans one glyph; returns false when its quad is not drawn magnified.
bool planGlyph(const PlacedGlyph& glyph, const text::FontAtlas& font, text::GlyphCells* cells,
               const ShadingFrame& frame, ShadingPlan& plan, ShadingScratch& scratch, GlyphShading& shading)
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
    cellEdges(glyph.left, glyph.right, grid->columns, scratch.columnEdges);
    cellEdges(glyph.bottom, glyph.top, grid->rows, scratch.rowEdges);
    const Thresholds thresholds = thresholdsFor(font.pxRange, pixelsPerTexelX, pixelsPerTexelY, frame);

    shading.firstRect = static_cast<uint32_t>(plan.glyphRects.size());
    planGlyphRects(*grid, thresholds, frame, scratch, plan.glyphRects);
    if (thresholds.blank <= 255.0f) {
        // Leaving the inside out splits rows into more spans, so more
        // rectangles; keep the hollow plan only where it is the cheaper one.
        Thresholds filled = thresholds;
        filled.blank = neverReached;
        scratch.filledRects.clear();
        planGlyphRects(*grid, filled, frame, scratch, scratch.filledRects);
        if (rectsCost(scratch.filledRects, 0) <= rectsCost(plan.glyphRects, shading.firstRect)) {
            plan.glyphRects.resize(shading.firstRect);
            plan.glyphRects.insert(plan.glyphRects.end(), scratch.filledRects.begin(), scratch.filledRects.end());
        }
    }
    shading.rectCount = static_cast<uint32_t>(plan.glyphRects.size()) - shading.firstRect;
    if (shading.rectCount == 0) {
        shading.cover = GlyphCover::Skip;
        return true;
    }
    if (shading.rectCount > maximumGlyphRects) {
        boundRects(plan.glyphRects, shading.firstRect);
        shading.rectCount = 1;
    }
    shading.cover = GlyphCover::Rects;
    if (thresholds.solid <= 255.0f)
        planSolidRects(*grid, thresholds.solid, frame, scratch);
    return true;
}

/// The intersection of two sorted lists of disjoint spans, into `out`.
void intersect(const std::vector<Span>& a, const std::vector<Span>& b, std::vector<Span>& out)
{
    out.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const int32_t start = std::max(a[i].start, b[j].start);
        const int32_t end = std::min(a[i].end, b[j].end);
        if (end > start)
            out.push_back(Span{start, end});
        if (a[i].end < b[j].end)
            i += 1;
        else
            j += 1;
    }
}

/// Columns at full alpha on every row of the band [bottom, top): the
/// intersection over its rows of the union of the solid rectangles there,
/// into scratch.bandColumns.
void solidColumnsOfBand(int32_t bottom, int32_t top, ShadingScratch& scratch)
{
    // The union changes only where a rectangle starts or ends: one row of each stretch decides.
    std::vector<Span>& result = scratch.bandColumns;
    std::vector<Span>& rowUnion = scratch.rowUnion;
    result.clear();
    bool first = true;
    int32_t row = bottom;
    while (row < top) {
        int32_t next = top;
        rowUnion.clear();
        for (const PixelRect& rect : scratch.solidRects) {
            if (rect.y <= row && row < rect.y + rect.height) {
                rowUnion.push_back(Span{rect.x, rect.x + rect.width});
                next = std::min(next, rect.y + rect.height);
            } else if (rect.y > row) {
                next = std::min(next, rect.y);
            }
        }
        // Sort the spans by start (few, mostly in order) and merge them.
        for (std::size_t i = 1; i < rowUnion.size(); ++i)
            for (std::size_t j = i; j >= 1 && rowUnion[j - 1].start > rowUnion[j].start; --j)
                std::swap(rowUnion[j - 1], rowUnion[j]);
        std::size_t merged = 0;
        for (std::size_t i = 0; i < rowUnion.size(); ++i) {
            if (merged > 0 && rowUnion[i].start <= rowUnion[merged - 1].end)
                rowUnion[merged - 1].end = std::max(rowUnion[merged - 1].end, rowUnion[i].end);
            else
                rowUnion[merged++] = rowUnion[i];
        }
        rowUnion.resize(merged);
        if (first) {
            result = rowUnion;
            first = false;
        } else {
            intersect(result, rowUnion, scratch.intersected);
            result.swap(scratch.intersected);
        }
        if (result.empty())
            return;
        row = next;
    }
}

/// The background's rectangles in one grain: everything but the columns
/// that a glyph covers with alpha 1 on every row of a band; false when
/// nothing is left out or it takes more than maximumBackgroundRects.
bool planBackgroundIn(const BackgroundGrain& grain, const ShadingFrame& frame, ShadingPlan& plan,
                      ShadingScratch& scratch)
{
    plan.backgroundRects.clear();
    bool leftOut = false;
    auto gapsOfBand = [&](int32_t bottom, int32_t top, std::vector<Span>& gaps) {
        solidColumnsOfBand(bottom, top, scratch);
        int32_t column = 0;
        for (const Span& solid : scratch.bandColumns) {
            // Whole steps inward, so that neighbouring bands often agree and share a rectangle.
            const int32_t start = (solid.start + grain.columnStep - 1) / grain.columnStep * grain.columnStep;
            const int32_t end = solid.end / grain.columnStep * grain.columnStep;
            if (end - start < grain.minimumSkip)
                continue;
            if (start > column)
                gaps.push_back(Span{column, start});
            column = end;
        }
        if (column < frame.width)
            gaps.push_back(Span{column, frame.width});
        leftOut = leftOut || gaps.size() != 1 || gaps[0].start != 0 || gaps[0].end != frame.width;
    };
    auto pixelCost = [](Span span, int32_t r0, int32_t r1) {
        return static_cast<int64_t>(span.end - span.start) * (r1 - r0);
    };
    auto join = [&](std::vector<Span>& group, const std::vector<Span>& band, int32_t groupBottom, int32_t bottom,
                    int32_t top) {
        return widenGroup(group, band, groupBottom, bottom, top, grain.mergePixels, pixelCost);
    };
    auto emit = [&](const std::vector<Span>& gaps, int32_t bottom, int32_t top) {
        for (const Span& gap : gaps)
            plan.backgroundRects.push_back(PixelRect{gap.start, bottom, gap.end - gap.start, top - bottom});
    };
    groupRows(0, frame.height, bandRows, scratch.rowSpans, scratch.groupSpans, gapsOfBand, join, emit);
    return leftOut && plan.backgroundRects.size() <= maximumBackgroundRects;
}

/// The background's rectangles in the finest grain that needs few enough of
/// them; otherwise (or when nothing is left out) one draw of the whole output.
void planBackground(const ShadingFrame& frame, ShadingPlan& plan, ShadingScratch& scratch)
{
    plan.backgroundWhole = true;
    if (!scratch.solidRects.empty()) {
        for (const BackgroundGrain& grain : backgroundGrains) {
            if (planBackgroundIn(grain, frame, plan, scratch)) {
                plan.backgroundWhole = false;
                return;
            }
        }
    }
    plan.backgroundRects.clear();
}

} // namespace

PixelRects ShadingPlan::rectsOf(std::size_t glyph) const
{
    if (glyph >= glyphs.size() || glyphs[glyph].cover != GlyphCover::Rects)
        return PixelRects{};
    const GlyphShading& shading = glyphs[glyph];
    return PixelRects{glyphRects.data() + shading.firstRect, shading.rectCount};
}

ShadingPlanner::ShadingPlanner()
{
    // Room for the names of everyday use, so that frames do not allocate when
    // the scheduler moves on to a name with more rectangles.
    result.glyphs.reserve(everydayGlyphs);
    result.glyphRects.reserve(everydayGlyphs * 16);
    scratch.filledRects.reserve(maximumGlyphRects * 4);
    result.backgroundRects.reserve(maximumBackgroundRects + cellsAcross);
    scratch.solidRects.reserve(everydayGlyphs * 16);
    scratch.columnEdges.reserve(cellsAcross + 1);
    scratch.rowEdges.reserve(cellsAcross + 1);
    for (std::vector<Span>* spans : {&scratch.rowSpans, &scratch.groupSpans, &scratch.rowUnion, &scratch.bandColumns,
                                     &scratch.intersected})
        spans->reserve(everydayGlyphs * 16 + cellsAcross);
}

const ShadingPlan& ShadingPlanner::planTrimmed(const std::vector<PlacedGlyph>& glyphs, const text::FontAtlas& font,
                                               text::GlyphCells* cells, const ShadingFrame& frame)
{
    result.glyphs.resize(glyphs.size());
    result.glyphRects.clear();
    scratch.solidRects.clear();
    result.atlasMagnified = true;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!planGlyph(glyphs[i], font, cells, frame, result, scratch, result.glyphs[i]))
            result.atlasMagnified = false;
    }
    planBackground(frame, result, scratch);
    return result;
}

const ShadingPlan& ShadingPlanner::planWhole(const std::vector<PlacedGlyph>& glyphs)
{
    result.glyphs.assign(glyphs.size(), GlyphShading{});
    result.glyphRects.clear();
    result.backgroundRects.clear();
    result.backgroundWhole = true;
    result.atlasMagnified = false;
    return result;
}

} // namespace lettora
