// A font file's bytes to the face the letters show: outlines, every glyph's
// field, the packed atlas, kerning and metrics, and the record and cells the
// text code reads. Besides the sanitizers' checks: a refusal carries a
// reason, and a made face is consistent: one record per character of the set,
// every box inside the atlas, pixels that fill it, kerning in lookup order.
#include "font_file/face_from_file.h"
#include "facegen/face/face_characters.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzcheck::require;

// Inputs larger than the biggest seed are passed over: a whole face costs about
// a second, so the fuzzer's time goes to mutations of real-sized fonts.
constexpr std::size_t maxInputBytes = std::size_t(2) << 20;

bool kerningInLookupOrder(const fonts::FontFace& face)
{
    for (int32_t i = 1; i < face.kerningCount; ++i) {
        const fonts::KerningPair& a = face.kerning[i - 1];
        const fonts::KerningPair& b = face.kerning[i];
        if (!(a.first < b.first || (a.first == b.first && a.second < b.second)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > maxInputBytes) return 0;
    facegen::FaceBuildProgress progress;
    const fontfile::FaceFileOutcome outcome = fontfile::makeFaceFromBytes("fuzz", data, size, progress);
    if (outcome.result != fontfile::FaceFileResult::made) {
        require(outcome.result == fontfile::FaceFileResult::refused, "nothing stops a build but the flag");
        require(!outcome.problem.empty(), "a refused font gives a reason");
        return 0;
    }
    const fontfile::FileFace& face = *outcome.face;
    const fonts::FontFace& record = face.record;
    require(record.glyphCount == static_cast<int32_t>(facegen::faceCharacters().size()),
            "one record per character of the set");
    require(face.pixels.rgba != nullptr && record.atlasWidth == face.pixels.width &&
                record.atlasHeight == face.pixels.height &&
                face.pixels.rgba->size() == std::size_t(face.pixels.width) * std::size_t(face.pixels.height) * 4,
            "pixels fill the atlas");
    for (int32_t i = 0; i < record.glyphCount; ++i) {
        const fonts::GlyphRecord& g = record.glyphs[i];
        require(g.atlasLeft >= 0 && g.atlasLeft <= g.atlasRight && g.atlasRight <= record.atlasWidth &&
                    g.atlasBottom >= 0 && g.atlasBottom <= g.atlasTop && g.atlasTop <= record.atlasHeight,
                "every box inside the atlas");
    }
    require(kerningInLookupOrder(record), "kerning ascending by pair");
    require(face.cells != nullptr, "cells prepared");
    return 0;
}
