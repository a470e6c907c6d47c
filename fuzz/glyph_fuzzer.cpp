// Font bytes to one glyph's field: the outline FreeType reads, the clean-up,
// the box, the overlap merge, the colouring, the field and its repairs, one
// glyph per input so that hundreds of small fonts go through a second (a
// whole face is fuzz_font_file's, six glyphs at the face's scale up to the
// work limit fuzz_facegen's). The glyph is the first of a few characters the
// font maps. Besides the sanitizers' checks: every refusal carries a reason,
// and a field made fills a box within the atlas limits.
#include "facegen/field/glyph_field.h"
#include "facegen/font/glyph_outlines.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

using fuzzcheck::require;

// The seeds are fonts of one glyph, a few hundred bytes to a few KiB: larger
// inputs are passed over, so the time goes to mutating small ones.
constexpr std::size_t maxInputBytes = std::size_t(64) << 10;

// The characters the seeds draw, straight, curved, composite and crossing:
// the first one the font maps is made.
constexpr char32_t characters[] = {U'A', U'g', U'&', U'8', U'\u00E9', U'\u20AC'};

// A quarter of a face's scale: every step runs as at full scale on a
// sixteenth of the texels (the input's units per em still reach any box
// size).
facegen::FaceScale quarterScale()
{
    facegen::FaceScale scale;
    scale.emTexels /= 4;
    scale.range /= 4;
    return scale;
}

// Glyphs asking for more than this are passed over once boxed: up to the
// limit a field costs up to a tenth of a second natively, and a fuzzer that
// learns to grow boxes (through the units per em) would spend its time there.
constexpr double maxFuzzedWork = facegen::maxGlyphWork / 16;

void makeField(const facegen::Shape& outline, double unitsPerEm)
{
    std::string error;
    facegen::Shape shape = outline;
    facegen::GlyphBox box;
    if (!facegen::boxGlyph(shape, unitsPerEm, quarterScale(), box, error)) {
        require(!error.empty(), "a refused box gives a reason");
        return;
    }
    require(box.frame.width > 0 && box.frame.height > 0 && box.frame.width <= facegen::maxGlyphBoxSide &&
                box.frame.height <= facegen::maxGlyphBoxSide,
            "box within the atlas limits");
    if (facegen::glyphWork(shape, box) > maxFuzzedWork) return;
    require(facegen::withinGlyphWork(shape, box, error), "work below the limit is allowed");
    facegen::GlyphField glyph;
    facegen::fillGlyphField(std::move(shape), unitsPerEm, quarterScale(), box, glyph);
    require(glyph.rgba.size() == std::size_t(box.frame.width) * std::size_t(box.frame.height) * 4,
            "field fills its box");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > maxInputBytes) return 0;
    std::string error;
    const std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(data, size, error);
    if (!font) {
        require(!error.empty(), "a refused font gives a reason");
        return 0;
    }
    for (char32_t c : characters) {
        if (facegen::glyphIndexOf(*font, c) == 0) continue;
        facegen::GlyphOutline outline;
        const facegen::GlyphReadResult read = facegen::readGlyphOutline(*font, c, outline, error);
        if (read == facegen::GlyphReadResult::refused) require(!error.empty(), "a refused glyph gives a reason");
        if (read == facegen::GlyphReadResult::read && !outline.shape.contours.empty())
            makeField(outline.shape, facegen::unitsPerEm(*font));
        break;
    }
    return 0;
}
