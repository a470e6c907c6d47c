#pragma once
// Shaping short runs of an opened font as Latin text, the way the face's
// kerning and the letter composer need it: left to right, with ligatures and
// contextual alternates off, positions in font units. HarfBuzz's types stay
// inside the font stage's .cpp files.

#include "facegen/font/opened_font.h"

#include <cstdint>
#include <vector>

namespace facegen {

/// One glyph of a shaped run, font units.
struct ShapedGlyph {
    uint32_t glyph = 0;    ///< glyph index in the font
    int32_t xAdvance = 0;  ///< pen advance after it
    int32_t xOffset = 0;   ///< horizontal shift from the pen
    int32_t yOffset = 0;   ///< vertical shift from the baseline
};

/// Shapes `count` characters (at most 8); `glyphs` gets one entry per glyph
/// that results. Reuses the font's one shaping buffer.
void shapeRun(OpenedFont& font, const char32_t* characters, int count, std::vector<ShapedGlyph>& glyphs);

/// The glyph's own advance (before any positioning), font units.
int32_t glyphAdvance(const OpenedFont& font, uint32_t glyph);

/// Units per em as HarfBuzz reads them (at least 1).
double shapingUnitsPerEm(const OpenedFont& font);

/// Whether the font's glyph positioning table names the feature (e.g. "mark").
bool hasPositioningFeature(const OpenedFont& font, const char* tag);

/// A vertical metric as HarfBuzz reads it.
enum class FontMetric {
    ascender,   ///< above the baseline
    descender,  ///< below the baseline, negative
    lineGap,    ///< extra space between lines
    capHeight,  ///< height of flat capitals
};

/// The metric in font units; false when the font gives none.
bool readFontMetric(const OpenedFont& font, FontMetric which, int32_t& value);

} // namespace facegen
