#pragma once
// Which pixels the background and letter passes have to shade in a frame.
//
// The letter shader writes alpha 0 wherever the distance field's median lies
// below its coverage threshold, and alpha exactly 1 wherever it lies far
// enough above it; the glyph cells of the face bound that median over small
// squares of every atlas box. From them each glyph gets a few scissor
// rectangles outside which it cannot leave a mark, and the background pass
// leaves out the pixels that a glyph covers at full alpha (its colour is then
// replaced, not blended). Quads and texture coordinates are never changed, so
// every pixel that is shaded gets exactly the value it had before.

#include "effect/glyph_placement.h"
#include "text/font_atlas.h"
#include "text/glyph_cells.h"

#include <cstdint>
#include <vector>

namespace lettora {

/// A rectangle of output pixels, origin at the output's bottom-left corner.
struct PixelRect {
    int32_t x;        ///< first column
    int32_t y;        ///< first row
    int32_t width;    ///< columns
    int32_t height;   ///< rows
};

/// How the letter pass draws one placed glyph.
enum class GlyphCover : uint8_t {
    Skip,    ///< not at all: it would write alpha 0 wherever it lands
    Whole,   ///< its whole quad
    Rects,   ///< its quad cut by each of its scissor rectangles in turn
};

/// The letter pass's plan for one glyph.
struct GlyphShading {
    GlyphCover cover = GlyphCover::Whole;   ///< how it is drawn
    uint32_t firstRect = 0;                 ///< its first rectangle in ShadingPlan::glyphRects
    uint32_t rectCount = 0;                 ///< its number of rectangles
};

/// The frame's values that decide where the letter shader writes.
struct ShadingFrame {
    int32_t width = 0;      ///< output width, pixels
    int32_t height = 0;     ///< output height, pixels
    bool outline = false;   ///< the look draws the neon outline and its glow
};

/// The plan of one frame; kept between frames so that planning does not allocate.
struct ShadingPlan {
    std::vector<GlyphShading> glyphs;          ///< one per placed glyph, in drawing order
    std::vector<PixelRect> glyphRects;         ///< scissor rectangles of the glyphs, disjoint per glyph
    bool backgroundWhole = true;               ///< the background pass draws the whole output
    std::vector<PixelRect> backgroundRects;    ///< otherwise these rectangles, which may overlap
    bool atlasMagnified = true;                ///< every glyph drawn reads the atlas magnified, never its mipmaps
    std::vector<PixelRect> solidRects;         ///< scratch: pixels some glyph covers with alpha 1
    std::vector<int32_t> columnEdges;          ///< scratch: pixel edges of one glyph's cell columns
    std::vector<int32_t> rowEdges;             ///< scratch: pixel edges of one glyph's cell rows
    std::vector<int32_t> runs;                 ///< scratch: cell runs of one row, start and end pairs
    std::vector<int32_t> groupRuns;            ///< scratch: cell runs of a group of rows
    std::vector<int32_t> intervals;            ///< scratch: pixel intervals, start and end pairs
    std::vector<int32_t> bandIntervals;        ///< scratch: pixel intervals of one band
    std::vector<int32_t> previousGaps;         ///< scratch: the background intervals of the band below
    std::vector<int32_t> gaps;                 ///< scratch: the background intervals of this band
};

/// Plans the letter and background passes for `glyphs` drawn with `font`,
/// filling the cells of glyphs not seen before. Without `cells` (or with
/// glyphs the cells do not describe) those glyphs are drawn whole and the
/// background everywhere under them.
void planShading(const std::vector<PlacedGlyph>& glyphs, const text::FontAtlas& font, text::GlyphCells* cells,
                 const ShadingFrame& frame, ShadingPlan& plan);

/// Gives the plan's lists room for the names of everyday use, so that frames
/// do not allocate when the scheduler moves on to a name with more rectangles.
void reserveShadingPlan(ShadingPlan& plan);

/// The plan that draws every glyph whole and the background everywhere, as
/// the passes did before any trimming; `atlasMagnified` is false.
void planEverything(const std::vector<PlacedGlyph>& glyphs, ShadingPlan& plan);

} // namespace lettora
