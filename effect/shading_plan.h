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

#include <cstddef>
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

/// The rectangles of one glyph, in a plan that outlives this view.
struct PixelRects {
    const PixelRect* first = nullptr;   ///< its first rectangle
    std::size_t count = 0;              ///< its number of rectangles

    /// For range-for.
    const PixelRect* begin() const { return first; }
    /// For range-for.
    const PixelRect* end() const { return first + count; }
    /// The number of rectangles.
    std::size_t size() const { return count; }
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

/// What the passes shade in one frame; read it through a ShadingPlanner's answer.
struct ShadingPlan {
    std::vector<GlyphShading> glyphs;          ///< one per placed glyph, in drawing order
    std::vector<PixelRect> glyphRects;         ///< scissor rectangles of the glyphs, disjoint per glyph
    bool backgroundWhole = true;               ///< the background pass draws the whole output
    std::vector<PixelRect> backgroundRects;    ///< otherwise these rectangles, which may overlap
    bool atlasMagnified = false;               ///< every glyph drawn reads the atlas magnified, never its mipmaps

    /// The scissor rectangles of placed glyph `glyph`; empty unless it is drawn cut.
    PixelRects rectsOf(std::size_t glyph) const;
};

/// A start and an end, [start, end): columns of cells or of pixels.
struct Span {
    int32_t start;   ///< first column
    int32_t end;     ///< one past the last
};

/// The lists a planner works in between its answers.
struct ShadingScratch {
    std::vector<PixelRect> solidRects;    ///< pixels some glyph covers with alpha 1
    std::vector<PixelRect> filledRects;   ///< one glyph's rectangles with its inside shaded, to weigh against leaving it out
    std::vector<int32_t> columnEdges;     ///< pixel edges of the cell columns of the glyph being planned
    std::vector<int32_t> rowEdges;        ///< pixel edges of its cell rows
    std::vector<Span> rowSpans;           ///< the spans of the row being grouped
    std::vector<Span> groupSpans;         ///< the spans of the group of rows it may join
    std::vector<Span> rowUnion;           ///< solid columns of one pixel row
    std::vector<Span> bandColumns;        ///< solid columns of every row of a band so far
    std::vector<Span> intersected;        ///< the next value of bandColumns
};

/// Plans both passes frame after frame. Its lists keep their storage, so that
/// planning the names of everyday use does not allocate.
class ShadingPlanner {
public:
    ShadingPlanner();

    /// Plans the letter and background passes for `glyphs` drawn with `font`,
    /// filling the cells of glyphs not seen before. Without `cells` (or with
    /// glyphs the cells do not describe) those glyphs are drawn whole and the
    /// background everywhere under them.
    const ShadingPlan& planTrimmed(const std::vector<PlacedGlyph>& glyphs, const text::FontAtlas& font,
                                   text::GlyphCells* cells, const ShadingFrame& frame);

    /// The plan that draws every glyph whole and the background everywhere, as
    /// the passes did before any trimming; the atlas counts as not magnified.
    const ShadingPlan& planWhole(const std::vector<PlacedGlyph>& glyphs);

    /// The last plan made.
    const ShadingPlan& plan() const { return result; }

private:
    ShadingPlan result;       ///< the plan handed out
    ShadingScratch scratch;   ///< the lists it is worked out in
};

} // namespace lettora
