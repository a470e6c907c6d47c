#pragma once
// Letters made one at a time, the way a face made at run time makes all of
// its letters at once: for a face that is to show characters beyond those its
// atlas was made with. The font is opened once; each character is read (the
// font's own glyph, or an accented letter composed from the font's letters
// and accents), boxed and checked against the glyph work allowed, and its
// field is made later, when the caller's order of work reaches it. One thread
// at a time, like the font it reads.

#include "facegen/field/face_scale.h"
#include "facegen/field/glyph_box.h"
#include "facegen/font/letter_spacing.h"
#include "facegen/font/name_shaping.h"
#include "facegen/font/shaping_need.h"
#include "facegen/outline/shape.h"
#include "fonts/font_face.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace facegen {

class OpenedFont;
class LetterComposer;

/// One letter read and boxed, its field not made yet.
struct PreparedLetter {
    char32_t codepoint = 0;  ///< the character (or the key of a glyph of a shaped name, shapedGlyphKey)
    char32_t kernsAs = 0;    ///< the character whose kerning it takes (its base letter when composed)
    double advance = 0;      ///< pen advance, em
    bool ink = false;        ///< it draws something; a letter without ink (a space) has no box
    Shape shape;             ///< outline, font units, cleaned up; used up by LetterFont::draw
    GlyphBox box;            ///< where its field goes, when it has ink
};

/// A letter's field, as its atlas box holds it.
struct LetterImage {
    int width = 0;                    ///< texels across
    int height = 0;                   ///< texels up
    std::vector<std::uint8_t> rgba;   ///< width × height texels, RGBA, bottom row first
};

/// Two characters side by side, left first.
using CharacterPair = std::pair<char32_t, char32_t>;

/// The key a glyph of a shaped name is kept under beside the characters of a face's
/// table: past every Unicode code point, so that the two never meet.
constexpr char32_t shapedGlyphKey(uint32_t glyph)
{
    return char32_t(0x80000000u | glyph);
}

/// A font opened for making single letters.
class LetterFont {
public:
    /// Opens face 0 of the font in `bytes` (copied) for letters at `scale`.
    /// Null, with a reason in `error`, when the font cannot give outlines.
    static std::unique_ptr<LetterFont> open(const unsigned char* bytes, std::size_t size, const FaceScale& scale,
                                            std::string& error);
    ~LetterFont();
    LetterFont(const LetterFont&) = delete;
    LetterFont& operator=(const LetterFont&) = delete;

    /// Reads and boxes the letter of `character`. False, with a reason, when
    /// the font neither has it nor can compose it, or its outline is refused
    /// (too many points, too large a box, too much work for one field).
    bool prepare(char32_t character, PreparedLetter& letter, std::string& reason);

    /// Reads and boxes the glyph at index `glyph` of the font, as a shaped name
    /// draws it (keyed by shapedGlyphKey); its advance is the glyph's own. False,
    /// with a reason, for the missing glyph (0) or an outline refused.
    bool prepareGlyph(uint32_t glyph, PreparedLetter& letter, std::string& reason);

    /// Whether the font's character map has `character`.
    bool hasCharacter(char32_t character) const;

    /// Shapes a whole name with the font (name_shaping.h); positions in font units.
    void shape(const std::u32string& name, ShapedName& shaped);

    /// The font's units per em.
    double unitsPerEm() const { return unitsPerEm_; }

    /// Makes the field of a prepared letter with ink; its shape is used up.
    void draw(PreparedLetter& letter, LetterImage& image) const;

    /// The kerning of each listed pair, each character kerned as the letter
    /// it kerns as (a character the font cannot draw kerns as itself): the
    /// change of the left letter's advance, in em, for the pairs that have
    /// one, ascending by (first, second). Ends early, with what it found so
    /// far, when `stop` is set.
    std::vector<fonts::KerningPair> kerning(const std::vector<CharacterPair>& pairs,
                                            const std::atomic<bool>* stop = nullptr);

    /// The scale the letters are made at.
    const FaceScale& scale() const { return scale_; }

private:
    LetterFont(std::unique_ptr<OpenedFont> font, const FaceScale& scale);

    /// The character the kerning of `character` is read as.
    char32_t kerningCharacter(char32_t character);

    std::unique_ptr<OpenedFont> font_;           ///< the font, opened once
    std::unique_ptr<LetterComposer> composer_;   ///< its letters, own and composed, as read so far
    NameShaper shaper_;                          ///< shapes whole names, its scratch kept
    double unitsPerEm_ = 0;                      ///< the font's units per em
    FaceScale scale_;                            ///< texels per em and distance range
};

} // namespace facegen
