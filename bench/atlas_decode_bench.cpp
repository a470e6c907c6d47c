// Decoding each of the twelve embedded atlases, once with the module's
// decoder (libdeflate and its own row unfilter) and, for comparison in the
// same run, with stb_image, which the module used before. A face is decoded
// once per process on its first use, so this is the extra time of a first
// switch to that face before its texture upload. Read the CPU column: on a
// shared machine processor time is the stable figure.
#include "text/atlas_png.h"
#include "text/font_catalogue.h"

#include <benchmark/benchmark.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <vector>

namespace {

void labelFace(benchmark::State& state, const text::FontFace& face)
{
    state.SetLabel(face.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * face.atlasWidth * face.atlasHeight * 4);
    state.counters["png_bytes"] = static_cast<double>(face.pngSize);
}

void BM_DecodeAtlas(benchmark::State& state)
{
    const text::FontFace& face = text::embeddedFontFaces[state.range(0)];
    for (auto _ : state) {
        std::vector<unsigned char> rgba;
        int width = 0, height = 0;
        const text::AtlasPngResult result = text::decodeAtlasPng(face.png, face.pngSize, rgba, width, height);
        if (result != text::AtlasPngResult::decoded) {
            state.SkipWithError(text::atlasPngResultName(result));
            break;
        }
        benchmark::DoNotOptimize(rgba.data());
    }
    labelFace(state, face);
}

void BM_DecodeAtlasStbImage(benchmark::State& state)
{
    const text::FontFace& face = text::embeddedFontFaces[state.range(0)];
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* image = stbi_load_from_memory(face.png, static_cast<int>(face.pngSize), &width, &height, &channels, 4);
        if (image == nullptr) {
            state.SkipWithError("stb_image failed");
            break;
        }
        benchmark::DoNotOptimize(image);
        stbi_image_free(image);
    }
    labelFace(state, face);
}

BENCHMARK(BM_DecodeAtlas)->DenseRange(0, 11)->ArgName("face")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAtlasStbImage)->DenseRange(0, 11)->ArgName("face")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
