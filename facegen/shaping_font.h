#pragma once
// A font opened with HarfBuzz for shaping short runs as Latin text, the way
// the face's kerning and the letter composer need it: left to right, with
// ligatures and contextual alternates off, positions in font units.
// HarfBuzz's types stay inside the .cpp.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace facegen {

/// An opened font; made by createShapingFont, released by releaseShapingFont.
/// Shaping reuses one buffer, so a font is used by one thread at a time.
struct ShapingFont;

/// Opens face 0 of the font in `bytes`, which must outlive the font (not copied).
ShapingFont* createShapingFont(const unsigned char* bytes, std::size_t size);

/// Closes the font; null is allowed.
void releaseShapingFont(ShapingFont* font);

/// One glyph of a shaped run, font units.
struct ShapedGlyph {
    uint32_t glyph = 0;    ///< glyph index in the font
    int32_t xAdvance = 0;  ///< pen advance after it
    int32_t xOffset = 0;   ///< horizontal shift from the pen
    int32_t yOffset = 0;   ///< vertical shift from the baseline
};

/// Shapes `count` characters; `glyphs` gets one entry per glyph that results.
void shapeRun(ShapingFont& font, const char32_t* characters, int count, std::vector<ShapedGlyph>& glyphs);

/// The glyph's own advance (before any positioning), font units.
int32_t glyphAdvance(ShapingFont& font, uint32_t glyph);

/// Units per em (at least 1).
double shapingUnitsPerEm(const ShapingFont& font);

/// Whether the font's glyph positioning table names the feature (e.g. "mark").
bool hasPositioningFeature(const ShapingFont& font, const char* tag);

/// A vertical metric as HarfBuzz reads it.
enum class FontMetric {
    ascender,   ///< above the baseline
    descender,  ///< below the baseline, negative
    lineGap,    ///< extra space between lines
    capHeight,  ///< height of flat capitals
};

/// The metric in font units; false when the font gives none.
bool readFontMetric(ShapingFont& font, FontMetric which, int32_t& value);

} // namespace facegen
