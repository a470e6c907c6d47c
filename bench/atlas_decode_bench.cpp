// Decoding each of the twelve embedded atlases, once with the module's
// decoder (libdeflate and its own row unfilter) and, for comparison in the
// same run, with stb_image, which the module used before. A face is decoded
// once per process on its first use, so this is the extra time of a first
// switch to that face before its texture upload. Read the CPU column: on a
// shared machine processor time is the stable figure.
//
// Each runs twice. "fresh:1" takes every buffer fresh from the system, as the
// first decode in a process does (the decoded pixels are always new memory):
// it includes the first touch of every page, which on some virtual machines
// costs more than the decode itself. "fresh:0" reuses memory from one
// iteration to the next and shows the decoder's own work.
//
// Inflating each face's source font, with the same libdeflate, is measured
// beside them: a worker thread does it before it makes letters beyond the atlas.
#include "fonts/font_catalogue.h"
#include "fonts/font_sources.h"
#include "text/atlas_png.h"

#include <benchmark/benchmark.h>

// stb_image's decoder itself is compiled once, in the tests' reference decoder.
#include <stb_image.h>

#include <malloc.h>

#include <vector>

namespace {

/// Sets how glibc serves the large buffers of a decode: mapped fresh from the
/// system and returned on release, or kept in the heap and reused.
void useFreshMemory(bool fresh)
{
    constexpr int largestMmapThreshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, fresh ? 128 * 1024 : largestMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, fresh ? 128 * 1024 : 1 << 30);
}

void labelFace(benchmark::State& state, const fonts::FontFace& face)
{
    state.SetLabel(face.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * face.atlasWidth * face.atlasHeight * 4);
    state.counters["png_bytes"] = static_cast<double>(face.pngSize);
}

void BM_DecodeAtlas(benchmark::State& state)
{
    const fonts::FontFace& face = fonts::embeddedFontFaces[state.range(0)];
    useFreshMemory(state.range(1) != 0);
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
    const fonts::FontFace& face = fonts::embeddedFontFaces[state.range(0)];
    useFreshMemory(state.range(1) != 0);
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

void faceAndMemory(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"face", "fresh"})->Unit(benchmark::kMillisecond);
    for (int fresh = 0; fresh <= 1; ++fresh)
        for (int face = 0; face < 12; ++face)
            bench->Args({face, fresh});
}

void BM_InflateSourceFont(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        const fonts::InflateResult result = fonts::inflateSourceFont(index, bytes);
        if (result != fonts::InflateResult::inflated) {
            state.SkipWithError("the source font did not inflate");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    const fonts::SourceFont& source = fonts::sourceFont(index);
    state.SetLabel(source.faceName);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.inflatedSize));
    state.counters["deflated_bytes"] = static_cast<double>(source.deflatedSize);
}

BENCHMARK(BM_DecodeAtlas)->Apply(faceAndMemory);
BENCHMARK(BM_DecodeAtlasStbImage)->Apply(faceAndMemory);
BENCHMARK(BM_InflateSourceFont)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
