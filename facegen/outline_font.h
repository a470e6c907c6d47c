#pragma once
// Reads glyph outlines from font bytes with FreeType: TrueType and CFF
// outlines, the first face of a collection, a variable font's default
// instance. The bytes come from outside (the host's file picker), so every
// limit is checked and every failure is a refusal with a reason, never a
// crash; FreeType's types stay inside the .cpp.

#include "facegen/shape.h"

#include <cstddef>
#include <string>

namespace facegen {

/// Largest font file accepted, bytes.
constexpr std::size_t maxFontBytes = std::size_t(32) << 20;
/// Units per em accepted (the range the TrueType format allows).
constexpr int minUnitsPerEm = 16;
constexpr int maxUnitsPerEm = 16384;
/// Most outline points, contours and edges read for one glyph: bounds the
/// work a hostile glyph can ask for.
constexpr int maxGlyphPoints = 8192;
constexpr int maxGlyphContours = 1024;
constexpr int maxGlyphEdges = 8192;

/// An opened font; made by createOutlineFont, released by releaseOutlineFont.
struct OutlineFont;

/// Opens face 0 of the font in `bytes` (copied: the caller's buffer may go).
/// Returns null and a reason in `error` for anything that cannot give outlines.
OutlineFont* createOutlineFont(const unsigned char* bytes, std::size_t size, std::string& error);

/// Closes the font and frees everything it holds; null is allowed.
void releaseOutlineFont(OutlineFont* font);

/// The font's units per em.
int unitsPerEm(const OutlineFont& font);

/// Family and style name, e.g. "DejaVu Sans Book" (empty parts left out).
std::string faceDisplayName(const OutlineFont& font);

/// How reading one glyph ended.
enum class GlyphReadResult {
    read,     ///< `shape` and `advance` hold the glyph (a space has no contours)
    missing,  ///< the font has no glyph for the character
    refused,  ///< the glyph exists but cannot be used; the reason is in `error`
};

/// One glyph's outline and advance, in font units, y up.
struct GlyphOutline {
    Shape shape;         ///< the outline as the font draws it
    double advance = 0;  ///< horizontal pen advance
};

/// Reads the outline of the glyph for `codepoint`, unscaled and unhinted.
GlyphReadResult readGlyphOutline(const OutlineFont& font, char32_t codepoint, GlyphOutline& glyph,
                                 std::string& error);

/// The glyph index the font's character map gives `codepoint`; 0 when it has none.
unsigned glyphIndexOf(const OutlineFont& font, char32_t codepoint);

/// Reads the outline of the glyph at `glyphIndex` (as a shaping engine
/// names glyphs), unscaled and unhinted; index 0 counts as missing.
GlyphReadResult readGlyphOutlineAt(const OutlineFont& font, unsigned glyphIndex, GlyphOutline& glyph,
                                   std::string& error);

} // namespace facegen
