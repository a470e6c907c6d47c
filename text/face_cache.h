#pragma once
// What the process knows of each face it has used: the face's tables, its
// decoded atlas and the cells of its glyph boxes. One entry per face, made on
// first use and kept until the module unloads, so that a font switch or a
// second effect instance never decodes or sets up the same face twice.

#include "fonts/font_face.h"
#include "text/atlas_pixels.h"
#include "text/glyph_cells.h"

#include <cstddef>
#include <memory>
#include <string>

namespace text {

/// Names a face in the cache. A face whose record and atlas bytes live as long
/// as the module (every embedded face) is named by the address of its atlas
/// bytes; a face read at run time is named by its loader, e.g. by its file's
/// path and a digest of its contents, so that a changed file is another face.
struct FaceKey {
    const unsigned char* png = nullptr;  ///< the atlas bytes of a face that lives as long as the module, or null
    std::string loadedName;              ///< the loader's name for a face read at run time, or empty
};

/// The key of a face whose record and atlas bytes live as long as the module.
FaceKey moduleFaceKey(const fonts::FontFace& face);

/// One face as the process knows it.
struct FaceEntry {
    FaceKey key;                         ///< which face this is
    fonts::FontFace face;                       ///< its record: metrics, glyph and kerning tables
    AtlasPixels pixels;                  ///< its decoded atlas, bottom row first
    std::shared_ptr<GlyphCells> cells;   ///< its glyph cells over those pixels, null until first asked for
};

/// The decoded pixels of `face`, known under `key`: from its entry, or decoded
/// now into a new entry. False when the atlas cannot be decoded (no entry is
/// made then). Safe to call from any thread.
bool acquireAtlasPixels(const FaceKey& key, const fonts::FontFace& face, AtlasPixels& out);

/// The glyph cells of `face`, known under `key`, set up on first use over its
/// decoded pixels and shared; null when the atlas cannot be decoded. Safe to
/// call from any thread.
std::shared_ptr<GlyphCells> acquireGlyphCells(const FaceKey& key, const fonts::FontFace& face);

/// The same for a face that lives as long as the module (every embedded face).
bool acquireAtlasPixels(const fonts::FontFace& face, AtlasPixels& out);
std::shared_ptr<GlyphCells> acquireGlyphCells(const fonts::FontFace& face);

/// Number of faces entered so far in this process (each had its atlas decoded once).
std::size_t faceCacheSize();

} // namespace text
