#pragma once
// The face's own accents: cut from its precomposed letters over A and a, set
// from its spacing accents, or (the hook above) drawn from its question mark.

#include "facegen/letters/composer_parts.h"

#include <vector>

namespace facegen {

namespace composing {

/// Contours of a precomposed letter that are not its base letter's and lie
/// above it (reaching over the base's top, less 2 % of its height).
std::vector<Contour> accentContours(const std::vector<Contour>& letter, const std::vector<Contour>& base);

/// An accent of the face, as contours placed over the reference letter of
/// the right case, with that letter's box; null when the face has no way to draw it.
const Accent* accent(ComposerState& c, char32_t mark, bool capital);

} // namespace composing

} // namespace facegen
