#pragma once
// What FreeType and HarfBuzz read from font files, as this build links them:
// units per em, glyph counts, a few characters' glyphs, advances and
// outlines, and the kerning shaping applies.

#include <string>
#include <vector>

namespace fontprobe {

/// Prints the libraries' versions, then each font's lines; false when
/// FreeType cannot open one of them (its lines end with "error freetype CODE").
bool printLibraryReport(const std::vector<std::string>& fonts);

} // namespace fontprobe
