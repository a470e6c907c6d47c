#pragma once
// What the letter composer's files share: its state (the glyphs, accents and
// letters made so far) and the small steps every one of them takes. Only the
// composer's own files include this.

#include "facegen/letters/letter_composer.h"
#include "facegen/font/shaping.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace facegen {

namespace composing {

constexpr char32_t graveMark = 0x300;
constexpr char32_t acuteMark = 0x301;
constexpr char32_t circumflexMark = 0x302;
constexpr char32_t tildeMark = 0x303;
constexpr char32_t breveMark = 0x306;
constexpr char32_t hookMark = 0x309;
constexpr char32_t hornMark = 0x31B;
constexpr char32_t dotBelowMark = 0x323;

/// A glyph of the face's font read once.
struct OwnGlyph {
    std::vector<Contour> contours;  ///< outline, font units, cleaned up
    double advance = 0;             ///< pen advance, font units
};

/// An accent of the face, placed over a reference letter.
struct Accent {
    std::vector<Contour> contours;  ///< the accent alone, where it sits over the reference
    OutlineBox referenceBox;        ///< box of the reference letter without it
};

/// Everything a LetterComposer knows and has made so far.
struct ComposerState {
    ComposerFonts fonts;                                   ///< what it reads
    bool hasMarkAnchors = false;                           ///< GPOS places marks on bases
    bool hasMarkStacking = false;                          ///< GPOS places marks on marks
    std::optional<double> capHeight;                       ///< top of the face's H
    std::optional<double> xHeight;                         ///< top of the face's x
    std::map<char32_t, std::optional<OwnGlyph>> glyphs;    ///< the font's glyphs read so far
    std::map<char32_t, std::optional<FaceLetter>> letters;  ///< letters made so far (none: cannot)
    std::map<std::pair<char32_t, bool>, std::optional<Accent>> accents;  ///< by mark and capital
    std::vector<ShapedGlyph> shaped;                       ///< scratch for shaping
};

/// Whether the mark goes above the letter.
bool isAbove(char32_t mark);

/// Whether the base is a capital (the bases of the face's letters are all basic Latin).
bool isCapital(char32_t base);

/// Whether two contours have the same edges, point for point.
bool sameContour(const Contour& p, const Contour& q);

/// Appends `more` to `to`.
void append(std::vector<Contour>& to, const std::vector<Contour>& more);

/// Scaling by `s` about the origin.
AffineMap scaling(double s);

/// Whether the face's font maps the character to a glyph.
bool has(const ComposerState& c, char32_t character);

/// A glyph's outline by index, cleaned up; none when it cannot be read.
std::optional<std::vector<Contour>> outlineAt(const OpenedFont& font, unsigned glyph);

/// The font's own glyph for the character, read once; null when it has none.
const OwnGlyph* ownGlyph(ComposerState& c, char32_t character);

/// The box of the font's own glyph for the character.
std::optional<OutlineBox> ownBox(ComposerState& c, char32_t character);

/// The character as the face draws it, made once; null when it cannot be.
const FaceLetter* letter(ComposerState& c, char32_t character);

} // namespace composing

} // namespace facegen
