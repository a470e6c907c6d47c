// Font bytes to one glyph's field: the outline FreeType reads, the clean-up,
// the box, the overlap merge, the colouring, the field and its repairs, one
// glyph per input so that hundreds of small fonts go through a second (a
// whole face is fuzz_font_file's, six glyphs at the face's scale up to the
// work limit fuzz_facegen's). The glyph is the first of the characters
// fuzzed_font.h lists that the font maps. Besides the sanitizers' checks: every refusal carries a reason,
// and a field made fills a box within the atlas limits.
#include "fuzzed_font.h"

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
    fuzzfont::requireBoxWithinAtlas(box.frame);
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
    const std::unique_ptr<facegen::OpenedFont> font = fuzzfont::openFont(data, size);
    if (!font) return 0;
    // The first of the characters the font maps is made.
    for (char32_t c : fuzzfont::characters) {
        if (facegen::glyphIndexOf(*font, c) == 0) continue;
        facegen::Shape outline;
        if (fuzzfont::readOutline(*font, c, outline)) makeField(outline, facegen::unitsPerEm(*font));
        break;
    }
    return 0;
}
