// Font file bytes to outlines to glyph fields, as a font from the host's
// picker goes. Besides the sanitizers' checks: every refusal carries a
// reason, and every field made has the size of its box, a box within the
// atlas limits.
#include "facegen/glyph_field.h"
#include "facegen/outline_font.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzzcheck::require;

// Larger inputs are passed over: the fuzzer's time goes to many small fonts.
constexpr std::size_t maxInputBytes = std::size_t(1) << 20;

// A few characters of different make-up: straight, curved, composite, crossing.
constexpr char32_t characters[] = {U'A', U'g', U'&', U'8', U'\u00E9', U'\u20AC'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > maxInputBytes) return 0;
    std::string error;
    facegen::OutlineFont* font = facegen::createOutlineFont(data, size, error);
    if (!font) {
        require(!error.empty(), "a refused font gives a reason");
        return 0;
    }
    const int units = facegen::unitsPerEm(*font);
    require(units >= facegen::minUnitsPerEm && units <= facegen::maxUnitsPerEm, "units per em within limits");
    for (char32_t c : characters) {
        facegen::GlyphOutline outline;
        error.clear();
        const facegen::GlyphReadResult read = facegen::readGlyphOutline(*font, c, outline, error);
        if (read == facegen::GlyphReadResult::refused) require(!error.empty(), "a refused glyph gives a reason");
        if (read != facegen::GlyphReadResult::read || outline.shape.contours.empty()) continue;
        facegen::GlyphField glyph;
        error.clear();
        if (!facegen::makeGlyphField(outline.shape, units, facegen::FaceScale{}, glyph, error)) {
            require(!error.empty(), "a refused field gives a reason");
            continue;
        }
        const facegen::FieldFrame& frame = glyph.box.frame;
        require(frame.width > 0 && frame.height > 0 && frame.width <= facegen::maxGlyphBoxSide &&
                    frame.height <= facegen::maxGlyphBoxSide,
                "box within the atlas limits");
        require(glyph.rgba.size() == std::size_t(frame.width) * std::size_t(frame.height) * 4, "field fills its box");
    }
    facegen::releaseOutlineFont(font);
    return 0;
}
