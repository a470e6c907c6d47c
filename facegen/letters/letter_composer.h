#pragma once
// The letters of a face as it draws them: the font's own glyphs, and the
// accented letters it lacks built from its own base letters and accents.
// Marks the font carries as combining marks with anchors are placed by the
// shaping engine through those anchors; otherwise an accent is taken from
// the face's own precomposed letters (or its spacing accents, its question
// mark for the hook above, its full stop for the dot below) and set over or
// under the base with the clearance the face gives its own accented letters.
// Built the same way as the embedded faces' letters, so that a face made at
// run time looks like one made by the maintainers' font tool.

#include "facegen/font/opened_font.h"
#include "facegen/letters/outline_placement.h"
#include "facegen/outline/shape.h"

#include <memory>
#include <optional>

namespace facegen {

/// A character as the face draws it.
struct FaceLetter {
    Shape shape;                         ///< outline, font units, cleaned up
    double advance = 0;                  ///< pen advance, font units
    char32_t kernsAs = 0;                ///< the character whose kerning it takes
    bool composed = false;               ///< built here rather than drawn by the font
    std::optional<OutlineBox> baseBox;   ///< the base letter under its accents
    std::optional<OutlineBox> markBox;   ///< the accents above the base, when it has any
};

/// The fonts a composer reads. Fonts that lack the horned letters seldom
/// carry a combining horn with anchors, so the horn comes from a second font
/// that does, scaled to this one (as the maintainers' font tool takes it from
/// a donor face); without one, from the horn the generator lends (lent_horn.h).
struct ComposerFonts {
    OpenedFont* font = nullptr;      ///< the face's font
    OpenedFont* hornFont = nullptr;  ///< the font that lends the horn; null: the lent horn
};

namespace composing {
struct ComposerState;
}

/// Remembers the letters and accents made so far. The fonts must outlive it.
class LetterComposer {
public:
    /// Reads what every letter needs once: whether the font anchors marks on
    /// bases and on marks, and the tops of its H and x.
    explicit LetterComposer(const ComposerFonts& fonts);
    ~LetterComposer();
    LetterComposer(const LetterComposer&) = delete;
    LetterComposer& operator=(const LetterComposer&) = delete;

    /// What it knows and has made (composer_parts.h, for the composer's own files).
    composing::ComposerState& state() { return *state_; }

private:
    std::unique_ptr<composing::ComposerState> state_;  ///< fonts, letters and accents made so far
};

/// The character as the face draws it, or null when the font neither has it
/// nor gives what composing it needs. Valid while the composer lives.
const FaceLetter* faceLetter(LetterComposer& composer, char32_t character);

} // namespace facegen
