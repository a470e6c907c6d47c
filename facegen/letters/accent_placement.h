#pragma once
// Where an added accent goes: over the base, stacked on an accent it has,
// under it (the dot below), or off its top right (the horn).

#include "facegen/letters/composer_parts.h"

#include <optional>
#include <vector>

namespace facegen {

namespace composing {

/// The accent over the base with the clearance it has over its reference letter.
std::vector<Contour> markOver(const Accent& accent, const OutlineBox& baseBox);

/// The accent over a letter that already has one whose box is `markBox`.
std::optional<std::vector<Contour>> stackedMark(ComposerState& c, const Accent& accent, const OutlineBox& markBox,
                                                char32_t mark);

/// The face's full stop under the base.
std::optional<std::vector<Contour>> dotBelow(ComposerState& c, const OutlineBox& baseBox, bool capital);

/// The lending font's horn on the base (or the one the generator lends).
std::optional<std::vector<Contour>> hornFor(ComposerState& c, char32_t base, const OutlineBox& baseBox);

} // namespace composing

} // namespace facegen
