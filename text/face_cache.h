#pragma once
// What the process knows of each embedded face it has used: the face's
// tables, its decoded atlas and the cells of its glyph boxes. One entry per
// face, named by its atlas bytes, made on first use and kept until the module
// unloads, so that a font switch or a second effect instance never decodes or
// sets up the same face twice. (A face made from a font file at run time is
// not entered here: the face maker shares it among the instances that show it,
// and it goes with the last of them.)

#include "fonts/font_face.h"
#include "text/atlas_pixels.h"
#include "text/glyph_cells.h"

#include <cstddef>
#include <memory>

namespace text {

/// One face as the process knows it.
struct FaceEntry {
    const unsigned char* png = nullptr;  ///< the atlas bytes that name the face (they live as long as the module)
    fonts::FontFace face;                       ///< its record: metrics, glyph and kerning tables
    AtlasPixels pixels;                  ///< its decoded atlas, bottom row first
    std::shared_ptr<GlyphCells> cells;   ///< its glyph cells over those pixels, null until first asked for
};

/// The decoded pixels of `face`: from its entry, or decoded now into a new entry. False
/// when the atlas cannot be decoded (no entry is made then). Safe to call from any thread.
bool acquireAtlasPixels(const fonts::FontFace& face, AtlasPixels& out);

/// The glyph cells of `face`, set up on first use over its decoded pixels and shared; null
/// when the atlas cannot be decoded. Safe to call from any thread.
std::shared_ptr<GlyphCells> acquireGlyphCells(const fonts::FontFace& face);

/// Number of faces entered so far in this process (each had its atlas decoded once).
std::size_t faceCacheSize();

} // namespace text
