#pragma once
// Whole faces made from font files as the effect makes one at run time, as
// digests: the atlas texels, the glyph and kerning records, the metrics and,
// on request, each glyph's texels.

#include <string>
#include <vector>

namespace fontprobe {

/// Prints each font's face lines; false when a face could not be made from
/// one of them (its lines end with "error REASON", or "stopped").
bool printFaceReport(const std::vector<std::string>& fonts, bool eachGlyph);

} // namespace fontprobe
