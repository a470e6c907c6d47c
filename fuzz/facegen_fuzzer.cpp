// Font file bytes to outlines to glyph fields, as a font from the host's
// picker goes, and to the accented letters composed for a font that lacks
// them. Besides the sanitizers' checks: every refusal carries a reason, every
// field made has the size of its box, a box within the atlas limits, and
// every composed letter lies at finite coordinates.
#include "facegen/letters/letter_composer.h"
#include "fuzzed_font.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using fuzzcheck::require;

// Larger inputs are passed over: the fuzzer's time goes to many small fonts.
constexpr std::size_t maxInputBytes = std::size_t(1) << 20;

// One letter for each way of composing: an accent over the base, the dot
// below, the hook above, a tone mark stacked on a circumflex, the horn and a
// mark over it, the stroked d, the grave accent, the copy of Ð.
constexpr char32_t composedLetters[] = {0xC8,   0x1EBC, 0x1EA0, 0x1EA2, 0x1EA5, 0x1A0,
                                        0x1EDA, 0x111,  U'`',   0x110};

bool finite(const facegen::Shape& shape)
{
    for (const facegen::Contour& contour : shape.contours)
        for (const facegen::EdgeSegment& edge : contour.edges)
            for (int k = 0; k < facegen::pointCount(edge.kind); ++k)
                if (!std::isfinite(edge.points[k].x) || !std::isfinite(edge.points[k].y)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > maxInputBytes) return 0;
    const std::unique_ptr<facegen::OpenedFont> font = fuzzfont::openFont(data, size);
    if (!font) return 0;
    const int units = facegen::unitsPerEm(*font);
    require(units >= facegen::minUnitsPerEm && units <= facegen::maxUnitsPerEm, "units per em within limits");
    for (char32_t c : fuzzfont::characters) {
        facegen::Shape outline;
        if (!fuzzfont::readOutline(*font, c, outline)) continue;
        facegen::GlyphField glyph;
        std::string error;
        if (!facegen::makeGlyphField(outline, units, facegen::FaceScale{}, glyph, error)) {
            require(!error.empty(), "a refused field gives a reason");
            continue;
        }
        const facegen::FieldFrame& frame = glyph.box.frame;
        fuzzfont::requireBoxWithinAtlas(frame);
        require(glyph.rgba.size() == std::size_t(frame.width) * std::size_t(frame.height) * 4, "field fills its box");
    }
    facegen::LetterComposer composer({font.get(), nullptr});
    for (char32_t c : composedLetters) {
        const facegen::FaceLetter* letter = facegen::faceLetter(composer, c);
        if (letter) require(finite(letter->shape) && std::isfinite(letter->advance), "a letter at finite coordinates");
    }
    return 0;
}
