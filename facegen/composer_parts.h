#pragma once
// What the letter composer's files share: its state (the glyphs, accents and
// letters made so far) and the steps one file takes for another. Only the
// composer's own .cpp files include this.

#include "facegen/letter_composer.h"
#include "facegen/shaping_font.h"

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

} // namespace composing

struct LetterComposer {
    ComposerFonts fonts;                                   ///< what it reads
    bool hasMarkAnchors = false;                           ///< GPOS places marks on bases
    bool hasMarkStacking = false;                          ///< GPOS places marks on marks
    std::optional<double> capHeight;                       ///< top of the face's H
    std::optional<double> xHeight;                         ///< top of the face's x
    std::map<char32_t, std::optional<composing::OwnGlyph>> glyphs;  ///< the font's glyphs read so far
    std::map<char32_t, std::optional<FaceLetter>> letters;          ///< letters made so far (none: cannot)
    std::map<std::pair<char32_t, bool>, std::optional<composing::Accent>> accents;  ///< by mark and capital
    std::vector<ShapedGlyph> shaped;                       ///< scratch for shaping
};

namespace composing {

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
bool has(const LetterComposer& c, char32_t character);

/// A glyph's outline by index, cleaned up; none when it cannot be read.
std::optional<std::vector<Contour>> outlineAt(const OutlineFont& font, unsigned glyph);

/// The font's own glyph for the character, read once; null when it has none.
const OwnGlyph* ownGlyph(LetterComposer& c, char32_t character);

/// The box of the font's own glyph for the character.
std::optional<OutlineBox> ownBox(LetterComposer& c, char32_t character);

/// The character as the face draws it, made once; null when it cannot be.
const FaceLetter* letter(LetterComposer& c, char32_t character);

/// Contours of a precomposed letter that are not its base letter's and lie
/// above it (reaching over the base's top, less 2 % of its height).
std::vector<Contour> accentContours(const std::vector<Contour>& letter, const std::vector<Contour>& base);

/// An accent of the face, as contours placed over the reference letter of
/// the right case, with that letter's box; null when the face has no way to draw it.
const Accent* accent(LetterComposer& c, char32_t mark, bool capital);

/// The accent over the base with the clearance it has over its reference letter.
std::vector<Contour> markOver(const Accent& accent, const OutlineBox& baseBox);

/// The accent over a letter that already has one whose box is `markBox`.
std::optional<std::vector<Contour>> stackedMark(LetterComposer& c, const Accent& accent, const OutlineBox& markBox,
                                                char32_t mark);

/// The face's full stop under the base.
std::optional<std::vector<Contour>> dotBelow(LetterComposer& c, const OutlineBox& baseBox, bool capital);

/// The lending font's horn on the base.
std::optional<std::vector<Contour>> hornFor(LetterComposer& c, char32_t base, const OutlineBox& baseBox);

} // namespace composing

} // namespace facegen
