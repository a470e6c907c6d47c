#pragma once
// What the font fuzz targets share: the characters they draw, opening the
// input as a font and reading a glyph's outline, each refusal required to
// carry a reason, and the box limits every field made must keep.

#include "facegen/field/glyph_field.h"
#include "facegen/font/glyph_outlines.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fuzzfont {

/// A few characters of different make-up: straight, curved, composite, crossing.
constexpr char32_t characters[] = {U'A', U'g', U'&', U'8', U'\u00E9', U'\u20AC'};

/// The input opened as a font; null when refused, which must give a reason.
inline std::unique_ptr<facegen::OpenedFont> openFont(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(data, size, error);
    if (!font) fuzzcheck::require(!error.empty(), "a refused font gives a reason");
    return font;
}

/// True when the glyph of `c` was read and has contours; a refused glyph
/// must give a reason.
inline bool readOutline(const facegen::OpenedFont& font, char32_t c, facegen::Shape& shape)
{
    facegen::GlyphOutline outline;
    std::string error;
    const facegen::GlyphReadResult read = facegen::readGlyphOutline(font, c, outline, error);
    if (read == facegen::GlyphReadResult::refused) fuzzcheck::require(!error.empty(), "a refused glyph gives a reason");
    if (read != facegen::GlyphReadResult::read || outline.shape.contours.empty()) return false;
    shape = std::move(outline.shape);
    return true;
}

/// A field's box must lie within the atlas limits.
inline void requireBoxWithinAtlas(const facegen::FieldFrame& frame)
{
    fuzzcheck::require(frame.width > 0 && frame.height > 0 && frame.width <= facegen::maxGlyphBoxSide &&
                           frame.height <= facegen::maxGlyphBoxSide,
                       "box within the atlas limits");
}

} // namespace fuzzfont
