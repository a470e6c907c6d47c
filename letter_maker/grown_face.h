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
#include <vector>

namespace lettermaker {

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
};

} // namespace lettermaker
