#pragma once
// A face made at run time from a font file, with everything its record points
// into: the text code draws it as it draws an embedded face.

#include "facegen/facegen.h"
#include "fonts/font_face.h"
#include "text/atlas_pixels.h"
#include "text/glyph_cells.h"

#include <memory>
#include <string>
#include <vector>

namespace fontfile {

/// One finished face; shared, read-only, by every instance that shows it.
struct FileFace {
    std::string path;                          ///< the host's path it was made from
    std::string displayName;                   ///< family and style, as the font names them
    facegen::GeneratedFace generated;          ///< glyph and kerning tables (its pixels moved to `pixels`)
    fonts::FontFace record;                     ///< the face record, pointing into `generated`
    text::AtlasPixels pixels;                  ///< the atlas, bottom row first
    std::shared_ptr<text::GlyphCells> cells;   ///< cell bounds of its glyph boxes
    std::shared_ptr<const std::vector<unsigned char>> fontBytes;   ///< the font file, for letters made beyond the face's set
};

} // namespace fontfile
