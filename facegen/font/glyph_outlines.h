#pragma once
// Reads glyph outlines from an opened font with FreeType: TrueType and CFF
// outlines, unscaled and unhinted. Every limit is checked and every failure
// is a refusal with a reason, never a crash.

#include "facegen/font/opened_font.h"
#include "facegen/outline/shape.h"

#include <string>

namespace facegen {

/// Most outline points, contours and edges read for one glyph: bounds the
/// work a hostile glyph can ask for.
constexpr int maxGlyphPoints = 8192;
constexpr int maxGlyphContours = 1024;
constexpr int maxGlyphEdges = 8192;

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
GlyphReadResult readGlyphOutline(const OpenedFont& font, char32_t codepoint, GlyphOutline& glyph,
                                 std::string& error);

/// The glyph index the font's character map gives `codepoint`; 0 when it has none.
unsigned glyphIndexOf(const OpenedFont& font, char32_t codepoint);

/// Reads the outline of the glyph at `glyphIndex` (as a shaping engine
/// names glyphs), unscaled and unhinted; index 0 counts as missing.
GlyphReadResult readGlyphOutlineAt(const OpenedFont& font, unsigned glyphIndex, GlyphOutline& glyph,
                                   std::string& error);

} // namespace facegen
