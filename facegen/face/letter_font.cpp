#include "facegen/face/letter_font.h"

#include "facegen/field/glyph_field.h"
#include "facegen/font/glyph_outlines.h"
#include "facegen/font/opened_font.h"
#include "facegen/font/shaping_tables.h"
#include "facegen/letters/letter_composer.h"
#include "facegen/outline/shape_cleanup.h"

#include <algorithm>

namespace facegen {

std::unique_ptr<LetterFont> LetterFont::open(const unsigned char* bytes, std::size_t size, const FaceScale& scale,
                                             std::string& error)
{
    std::unique_ptr<OpenedFont> font = OpenedFont::open(bytes, size, error);
    if (!font) return nullptr;
    return std::unique_ptr<LetterFont>(new LetterFont(std::move(font), scale));
}

LetterFont::LetterFont(std::unique_ptr<OpenedFont> font, const FaceScale& scale)
    : font_(std::move(font)), unitsPerEm_(facegen::unitsPerEm(*font_)), scale_(scale)
{
    // As for a whole face made at run time: a font without an anchored horn
    // of its own gets the horn the generator lends.
    composer_ = std::make_unique<LetterComposer>(ComposerFonts{font_.get(), nullptr});
}

LetterFont::~LetterFont() = default;

bool LetterFont::prepare(char32_t character, PreparedLetter& letter, std::string& reason)
{
    const FaceLetter* read = faceLetter(*composer_, character);
    if (read == nullptr) {
        reason = "not in the font";
        return false;
    }
    letter = PreparedLetter();
    letter.codepoint = character;
    letter.kernsAs = read->kernsAs;
    letter.advance = read->advance / unitsPerEm_;
    // Contours without area of their own draw nothing: such a letter is
    // blank, as a space is (the composer has cleaned every outline up).
    if (read->shape.contours.empty()) return true;
    letter.shape = read->shape;
    if (!boxGlyph(letter.shape, unitsPerEm_, scale_, letter.box, reason)) return false;
    if (!withinGlyphWork(letter.shape, letter.box, reason)) return false;
    letter.ink = true;
    return true;
}

bool LetterFont::prepareGlyph(uint32_t glyph, PreparedLetter& letter, std::string& reason)
{
    GlyphOutline outline;
    switch (readGlyphOutlineAt(*font_, glyph, outline, reason)) {
    case GlyphReadResult::read:
        break;
    case GlyphReadResult::missing:
        reason = "the font's missing glyph";
        return false;
    case GlyphReadResult::refused:
        return false;
    }
    letter = PreparedLetter();
    letter.codepoint = shapedGlyphKey(glyph);
    letter.kernsAs = letter.codepoint;
    letter.advance = outline.advance / unitsPerEm_;
    // Cleaned up, an outline of nothing but slivers draws nothing, as a space does.
    cleanUpShape(outline.shape);
    if (outline.shape.contours.empty()) return true;
    letter.shape = std::move(outline.shape);
    if (!boxGlyph(letter.shape, unitsPerEm_, scale_, letter.box, reason)) return false;
    if (!withinGlyphWork(letter.shape, letter.box, reason)) return false;
    letter.ink = true;
    return true;
}

bool LetterFont::hasCharacter(char32_t character) const
{
    return glyphIndexOf(*font_, character) != 0;
}

void LetterFont::shape(const std::u32string& name, ShapedName& shaped)
{
    shaper_.shape(*font_, name, shaped);
}

void LetterFont::draw(PreparedLetter& letter, LetterImage& image) const
{
    GlyphField field;
    fillGlyphField(std::move(letter.shape), unitsPerEm_, scale_, letter.box, field);
    letter.shape = Shape();
    image.width = field.box.frame.width;
    image.height = field.box.frame.height;
    image.rgba = std::move(field.rgba);
}

char32_t LetterFont::kerningCharacter(char32_t character)
{
    const FaceLetter* read = faceLetter(*composer_, character);
    return read != nullptr ? read->kernsAs : character;
}

std::vector<fonts::KerningPair> LetterFont::kerning(const std::vector<CharacterPair>& pairs,
                                                    const std::atomic<bool>* stop)
{
    // Read as the whole face's pair kerning is read: each pair shaped on its
    // own, the left glyph's advance compared with its own.
    const double upem = shapingUnitsPerEm(*font_);
    std::vector<fonts::KerningPair> kerned;
    std::vector<ShapedGlyph> shaped;
    for (const CharacterPair& pair : pairs) {
        if (stop != nullptr && stop->load()) break;
        const int32_t change =
            pairKerningUnits(*font_, kerningCharacter(pair.first), kerningCharacter(pair.second), shaped);
        if (change == 0) continue;
        kerned.push_back({int32_t(pair.first), int32_t(pair.second), static_cast<float>(change / upem)});
    }
    std::sort(kerned.begin(), kerned.end(), [](const fonts::KerningPair& a, const fonts::KerningPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return kerned;
}

} // namespace facegen
