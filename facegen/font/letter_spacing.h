#pragma once
// Where "Letter Spacing" may open a shaped name: between clusters (a letter
// with its marks, a conjunct, a ligature), never inside one, and never
// between letters that join (Arabic, Syriac, N'Ko, Mongolian and the other
// joining scripts), where a gap would break the word's connecting strokes.
//
// The joins come from Unicode's joining types, not from the font or the
// shaper: HarfBuzz's unsafe-to-break flags also mark every kerned pair and
// every reordering, so they would forbid spacing between "A" and "V" too, and
// they change with the font (one without joining forms gives none), while
// the script's own rule says where its letters connect.

#include "facegen/font/name_shaping.h"

#include <string>

namespace facegen {

/// Whether space may be added between two glyphs that stand side by side in
/// a name shaped from `name` (`left` drawn before `right`).
bool letterSpacingAllowed(const std::u32string& name, const NameGlyph& left, const NameGlyph& right);

} // namespace facegen
