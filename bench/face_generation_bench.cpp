// Processor time to make the distance fields of a whole face at run time:
// every character the embedded faces carry, read from a font file with
// FreeType and turned into an MTSDF glyph box as the atlas needs it.

#include "facegen/facegen.h"
#include "facegen/field/glyph_field.h"
#include "facegen/font/shaping_tables.h"
#include "facegen/font/glyph_outlines.h"
#include "font_file/face_from_file.h"
#include "fonts/font_catalogue.h"
#include "tests/support/font_subset.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The embedded faces share one character set; Oswald Bold carries exactly it.
std::vector<char32_t> faceCharacters()
{
    const fonts::FontFace& face = fonts::embeddedFontFaces[2];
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
        const std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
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
    }
    state.SetLabel(path);
    state.counters["characters"] = double(characters.size());
    state.counters["fields"] = made;
    state.counters["missing"] = missing;
    state.counters["blank"] = empty;
}

BENCHMARK(BM_GenerateFace)->DenseRange(0, 3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The whole face as the effect would receive it: the fields above plus
// packing, the atlas copy, metrics and every pair's kerning.
void BM_BuildWholeFace(benchmark::State& state)
{
    const char* path = fontPaths[state.range(0)];
    const std::vector<unsigned char> bytes = readFile(path);
    if (bytes.empty()) {
        state.SkipWithError("font file missing (scripts/install-deps.sh installs it)");
        return;
    }
    facegen::GeneratedFace face;
    for (auto _ : state) {
        facegen::FaceBuildProgress progress;
        std::string error;
        if (facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale{}, progress, face, error) !=
            facegen::FaceBuildResult::built) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(face.rgba.data());
    }
    state.SetLabel(path);
    state.counters["atlasHeight"] = face.atlasHeight;
    state.counters["kerningPairs"] = double(face.kerning.size());
    state.counters["missing"] = double(face.missing.size());
}

BENCHMARK(BM_BuildWholeFace)->DenseRange(0, 3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A whole face from DejaVu Sans cut without its 90 Vietnamese letters, so
// that they are composed: with the font's mark anchors (0), or from its own
// accents, full stop and question mark when the cut also drops its layout
// tables (1).
void BM_BuildComposedFace(benchmark::State& state)
{
    const bool keepLayout = state.range(0) == 0;
    std::vector<char32_t> keep;
    for (char32_t c : faceCharacters())
        if (c < 0x1EA0 || c > 0x1EF9) keep.push_back(c);
    if (keepLayout)
        for (char32_t mark : {0x300, 0x301, 0x302, 0x303, 0x306, 0x309, 0x31B, 0x323}) keep.push_back(mark);
    const std::vector<unsigned char> bytes = facegen_test::subsetFont(readFile(fontPaths[0]), keep, keepLayout);
    if (bytes.empty()) {
        state.SkipWithError("font file missing (scripts/install-deps.sh installs it)");
        return;
    }
    facegen::GeneratedFace face;
    for (auto _ : state) {
        facegen::FaceBuildProgress progress;
        std::string error;
        if (facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale{}, progress, face, error) !=
            facegen::FaceBuildResult::built) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(face.rgba.data());
    }
    state.SetLabel(keepLayout ? "marks on anchors" : "own accents");
    state.counters["missing"] = double(face.missing.size());
}

BENCHMARK(BM_BuildComposedFace)->DenseRange(0, 1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Kerning alone: every ordered pair of the character set shaped on its own.
void BM_ReadPairKerning(benchmark::State& state)
{
    const char* path = fontPaths[state.range(0)];
    const std::vector<unsigned char> bytes = readFile(path);
    if (bytes.empty()) {
        state.SkipWithError("font file missing (scripts/install-deps.sh installs it)");
        return;
    }
    std::string error;
    const std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
    if (!font) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<facegen::KernedCharacter> characters;
    for (char32_t c : faceCharacters()) characters.push_back({c, c});
    size_t pairs = 0;
    for (auto _ : state) pairs = facegen::readPairKerning(*font, characters).size();
    state.SetLabel(path);
    state.counters["kerningPairs"] = double(pairs);
}

BENCHMARK(BM_ReadPairKerning)->DenseRange(0, 3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The source fonts of the twelve embedded faces, as scripts/source-fonts.sh fetches them
// from the npm registry into the folder LETTORA_SOURCE_FONTS names (build/source-fonts).
const char* const sourceFontFiles[] = {
    "Anton_400Regular.ttf",        "BebasNeue_400Regular.ttf",   "Oswald_700Bold.ttf",
    "LeagueGothic_400Regular.ttf", "ArchivoBlack_400Regular.ttf", "BowlbyOne_400Regular.ttf",
    "SixCaps_400Regular.ttf",      "Staatliches_400Regular.ttf", "BlackOpsOne_400Regular.ttf",
    "Bungee_400Regular.ttf",       "RubikMonoOne_400Regular.ttf", "Monoton_400Regular.ttf",
};

// The whole path a picked font file takes, bytes to the face the letters show: the face
// above plus its record and glyph cells, as the module's own thread makes it.
void BM_FaceFromSourceFont(benchmark::State& state)
{
    const char* folder = std::getenv("LETTORA_SOURCE_FONTS");
    const std::string path = std::string(folder != nullptr ? folder : "build/source-fonts") + "/" +
                             sourceFontFiles[state.range(0)];
    const std::vector<unsigned char> bytes = readFile(path.c_str());
    if (bytes.empty()) {
        state.SkipWithError("source font missing (scripts/source-fonts.sh build/source-fonts fetches them)");
        return;
    }
    std::shared_ptr<fontfile::FileFace> face;
    for (auto _ : state) {
        facegen::FaceBuildProgress progress;
        fontfile::FaceFileOutcome outcome = fontfile::makeFaceFromBytes(path, bytes.data(), bytes.size(), progress);
        if (outcome.result != fontfile::FaceFileResult::made) {
            state.SkipWithError(outcome.problem.c_str());
            return;
        }
        face = std::move(outcome.face);
    }
    state.SetLabel(sourceFontFiles[state.range(0)]);
    state.counters["atlasHeight"] = face->pixels.height;
    state.counters["kerningPairs"] = double(face->generated.kerning.size());
    state.counters["missing"] = double(face->generated.missing.size());
}

BENCHMARK(BM_FaceFromSourceFont)->DenseRange(0, 11)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
