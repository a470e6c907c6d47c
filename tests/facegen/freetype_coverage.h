#pragma once
// FreeType's own anti-aliased rendering of a glyph, the reference a glyph's
// field is checked against, and the two checks: texel by texel, and magnified
// as the letter shader draws it (bilinear samples, the median at 0.5). Both
// may differ from FreeType only next to the outline.

#include "facegen/field/distance_field.h"

#include <cstdint>
#include <string>
#include <vector>

namespace facegen_test {

/// FreeType's coverage of the font's glyph for `codepoint` over the field's
/// box magnified `zoom` times, bottom row first, 0..255; empty when FreeType
/// cannot draw it.
std::vector<unsigned char> freeTypeCoverage(const std::vector<unsigned char>& fontBytes, char32_t codepoint,
                                            const facegen::FieldFrame& frame, int zoom);

/// Texels of the field (RGBA, bottom row first) whose median or alpha lies on
/// the other side of the outline than FreeType's coverage, away from the
/// outline; a description of each. `inkTexels` counts FreeType's inside texels.
std::vector<std::string> texelsOffFreeType(const std::vector<std::uint8_t>& rgba, const facegen::FieldFrame& frame,
                                           const std::vector<unsigned char>& coverage, int& inkTexels);

/// Pixels of the field magnified `zoom` times that the median draws on the
/// other side than FreeType's coverage at that size, more than half a texel
/// from the outline; a description of each.
std::vector<std::string> magnifiedOffFreeType(const std::vector<std::uint8_t>& rgba, const facegen::FieldFrame& frame,
                                              const std::vector<unsigned char>& coverage, int zoom);

} // namespace facegen_test
