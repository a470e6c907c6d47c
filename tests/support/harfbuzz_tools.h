#pragma once
// HarfBuzz's own command-line tools (Debian package libharfbuzz-bin), the
// reference a shaped name is checked against: hb-shape prints the glyphs it
// shapes a text into, hb-view draws them. Each guesses the text's direction
// and script from its first letters and shapes it as one run, with the
// font's own units (hb-shape) and its default features.

#include <cstdint>
#include <string>
#include <vector>

namespace hbtools {

/// One glyph as hb-shape prints it, font units.
struct ReferenceGlyph {
    uint32_t glyph = 0;    ///< glyph index ("g")
    uint32_t cluster = 0;  ///< index of its cluster's first character ("cl")
    int32_t xAdvance = 0;  ///< "ax"
    int32_t yAdvance = 0;  ///< "ay"
    int32_t xOffset = 0;   ///< "dx"
    int32_t yOffset = 0;   ///< "dy"
};

/// What hb-shape made of `utf8` with `fontPath`, left to right as drawn;
/// `error` gets its complaint (or that it is not installed) when it fails.
bool shapeWithHbShape(const std::string& fontPath, const std::string& utf8, std::vector<ReferenceGlyph>& glyphs,
                      std::string& error);

/// Draws `utf8` with `fontPath` at `pixelsPerEm` into the PNG `outputPath`
/// (dark on white), as hb-view does.
bool drawWithHbView(const std::string& fontPath, const std::string& utf8, int pixelsPerEm,
                    const std::string& outputPath, std::string& error);

/// UTF-8 of a UTF-32 text, for the tools' command lines.
std::string utf8Of(const std::u32string& text);

} // namespace hbtools
