#pragma once
// What a shaping engine reads from a font besides outlines: the vertical
// metrics and the pair kerning, both as HarfBuzz applies them, so GPOS pair
// adjustments and an old `kern` table are read by code that is kept up to
// date with the format.

#include "facegen/font/opened_font.h"
#include "facegen/font/shaping.h"
#include "fonts/font_face.h"

#include <atomic>
#include <vector>

namespace facegen {

/// Vertical metrics in em.
struct FaceMetrics {
    float ascender = 0;    ///< above the baseline
    float descender = 0;   ///< below the baseline, negative
    float lineHeight = 0;  ///< ascender minus descender plus the line gap
    float capHeight = 0;   ///< height of flat capitals; 0.7 of the ascender when the font gives none
};

/// Reads the font's metrics.
FaceMetrics readFaceMetrics(const OpenedFont& font);

/// A character of the face and the one whose kerning it takes: itself, or
/// for a letter the face composes, the base letter it was built on.
struct KernedCharacter {
    char32_t character;  ///< the face's character
    char32_t kernsAs;    ///< the character shaped in its place
};

/// The kerning of two characters shaped on their own, left to right, with
/// ligatures and contextual alternates off: the change of the first glyph's
/// advance, font units; 0 when the pair has none.
int32_t pairKerningUnits(OpenedFont& font, char32_t first, char32_t second, std::vector<ShapedGlyph>& scratch);

/// Kerning of every ordered pair of `characters` (each pair of their
/// `kernsAs` shaped on its own, left to right, ligatures and contextual
/// alternates off): the change of the first glyph's advance, in em. Only
/// non-zero pairs, ascending by (first, second) as the text code searches
/// them. Characters the face cannot draw should be left out. When `stop`
/// is given and set, the reading ends before the next left character and
/// the pairs found so far are returned (the caller drops them).
std::vector<fonts::KerningPair> readPairKerning(OpenedFont& font, const std::vector<KernedCharacter>& characters,
                                               const std::atomic<bool>* stop = nullptr);

} // namespace facegen
