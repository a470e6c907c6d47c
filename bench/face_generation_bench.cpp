// Processor time to make the distance fields of a whole face at run time:
// every character the embedded faces carry, read from a font file with
// FreeType and turned into an MTSDF glyph box as the atlas needs it.

#include "facegen/glyph_field.h"
#include "facegen/outline_font.h"
#include "fonts/font_catalogue.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The embedded faces share one character set; Oswald Bold carries exactly it.
std::vector<char32_t> faceCharacters()
{
    const text::FontFace& face = text::embeddedFontFaces[2];
    std::vector<char32_t> out;
    for (int i = 0; i < face.glyphCount; ++i) out.push_back(char32_t(face.glyphs[i].codepoint));
    return out;
}

std::vector<unsigned char> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Quadratic outlines; cubic (CFF) outlines; a variable font with overlapping contours.
const char* const fontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf",
    "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf",
};

void BM_GenerateFace(benchmark::State& state)
{
    const char* path = fontPaths[state.range(0)];
    const std::vector<unsigned char> bytes = readFile(path);
    const std::vector<char32_t> characters = faceCharacters();
    if (bytes.empty()) {
        state.SkipWithError("font file missing (scripts/install-deps.sh installs it)");
        return;
    }
    int made = 0, missing = 0, empty = 0;
    for (auto _ : state) {
        made = missing = empty = 0;
        std::string error;
        facegen::OutlineFont* font = facegen::createOutlineFont(bytes.data(), bytes.size(), error);
        if (!font) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (char32_t c : characters) {
            facegen::GlyphOutline outline;
            if (facegen::readGlyphOutline(*font, c, outline, error) != facegen::GlyphReadResult::read) {
                ++missing;
                continue;
            }
            if (outline.shape.contours.empty()) {
                ++empty;
                continue;
            }
            facegen::GlyphField glyph;
            if (facegen::makeGlyphField(outline.shape, facegen::unitsPerEm(*font), facegen::FaceScale{}, glyph, error)) {
                ++made;
            }
            benchmark::DoNotOptimize(glyph.rgba.data());
        }
        facegen::releaseOutlineFont(font);
    }
    state.SetLabel(path);
    state.counters["characters"] = double(characters.size());
    state.counters["fields"] = made;
    state.counters["missing"] = missing;
    state.counters["blank"] = empty;
}

BENCHMARK(BM_GenerateFace)->DenseRange(0, 3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
