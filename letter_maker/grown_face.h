#pragma once
// A face with the letters made for it so far: its own atlas and tables, and
// the made letters in pages of rows above that atlas. Handed from the letter
// maker's thread to the instance as one read-only whole; a newer one may
// follow while letters are still being made.

#include "letter_maker/face_choice.h"
#include "fonts/font_face.h"
#include "text/atlas_pixels.h"
#include "text/glyph_cells.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lettermaker {

/// One glyph of a shaped name, where the shaper puts it.
struct ShapedPlace {
    int32_t record = -1;          ///< its entry in the grown face's table; -1 for a glyph that draws nothing
    float x = 0;                  ///< pen position with the glyph's offset, em from the name's start
    float y = 0;                  ///< its offset from the baseline, em
    uint32_t cluster = 0;         ///< index in the name of its cluster's first character: a letter with its marks moves as one
    bool spacingBefore = false;   ///< "Letter Spacing" opens between it and the glyph drawn before it
};

/// A name laid out by the shaper with the face's font, its glyphs left to right as drawn.
struct ShapedLayout {
    std::vector<ShapedPlace> glyphs;   ///< left to right
    bool rightToLeft = false;          ///< the name reads right to left: a wipe reveals it from the right
};

/// A face as grown so far; shared, read-only.
struct GrownFace {
    FaceChoice face;                          ///< the face it grows
    uint64_t generation = 0;                  ///< made letters keep their atlas places within one generation
    fonts::FontFace record;                   ///< the face's record over the tables below, its atlas as tall as image and pages
    std::vector<fonts::GlyphRecord> glyphs;   ///< the face's own table, then the letters made, in the order made
    std::vector<fonts::KerningPair> kerning;  ///< the face's own pairs and those with a made letter, ascending
    text::AtlasPixels basePixels;             ///< the face's own atlas, rows from the bottom
    std::vector<text::AtlasPage> pages;       ///< the made letters' rows, upwards from the top of basePixels
    std::u32string pending;                   ///< characters the names need that are still being made, ascending
    std::u32string missing;                   ///< characters the names need that the face cannot draw (or found no room), ascending
    std::shared_ptr<text::GlyphCells> cells;  ///< cell bounds of every glyph box, the own glyphs' shared
    /// The names the face shapes (a script whose letters join, reorder or stack, or that
    /// runs right to left, in a font that has its letters), each with its layout, or null
    /// while its glyphs are still being made. The glyph records are this face's.
    std::unordered_map<std::u32string, std::shared_ptr<const ShapedLayout>> shaped;
};

/// The layout of `name` in `face`; `shapes` tells whether the face shapes the name at all
/// (its layout may still be coming).
const ShapedLayout* shapedLayoutOf(const GrownFace* face, const std::u32string& name, bool& shapes);

} // namespace lettermaker
