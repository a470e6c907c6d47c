// Per-frame cost of the text engine on the render thread: measuring, laying
// out and building the glyph mesh of one name, as the effect does every
// frame, plus the kerning lookup and UTF-8 decoding on their own. Runs on the
// embedded font data without a GL context (no texture is needed for layout).
#include "bench/allocation_counter.h"
#include "fonts/font_catalogue.h"
#include "text/font_atlas.h"
#include "text/glyph_mesh.h"
#include "text/unicode.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

/// Face 0 ("Anton") and face 8 ("Black Ops One", the largest kerning table).
constexpr int benchFaces[] = {0, 8};
constexpr int nameLengths[] = {8, 64, 4096};

/// Capitals that kern in most faces, spaces, and Vietnamese letters (which
/// are found by scanning the glyph table rather than by direct index).
const char benchText[] = "AVATAR WAY TO \xC4\x90\xE1\xBA\xB6NG V\xC5\xA8 L\xC3\x8A TY\xC3\x94 ";

std::u32string makeName(std::size_t length)
{
    const std::u32string pattern = text::decodeUtf8(benchText);
    std::u32string name;
    while (name.size() < length)
        name += pattern;
    name.resize(length);
    return name;
}

bool adoptCatalogueFace(text::FontAtlas& atlas, int index, benchmark::State& state)
{
    const fonts::FontFace& face = fonts::fontFace(index);
    if (face.glyphCount == 0) {
        state.SkipWithError("the embedded font data is not built in");
        return false;
    }
    atlas.adoptFace(face, face.atlasWidth, face.atlasHeight);
    return true;
}

/// What the effect keeps between frames for one name.
struct FrameBuffers {
    std::vector<text::GlyphQuad> measureScratch;
    std::vector<text::GlyphQuad> quads;
    text::GlyphMesh mesh;
};

/// One frame's text work: measure, fit, lay out, rebuild the vertex list.
void buildFrame(const text::FontAtlas& atlas, const std::u32string& name, FrameBuffers& buffers)
{
    const float spacing = 0.02f;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!atlas.measure(name, spacing, buffers.measureScratch, minX, minY, maxX, maxY))
        return;
    const float scale = 1080.0f / (maxY - minY);
    const float offX = -minX * scale;
    const float offY = -minY * scale;

    buffers.quads.clear();
    atlas.layout(name, buffers.quads, spacing, 0.0f, 0.0f, 0);
    buffers.mesh.clearVertices();
    for (const text::GlyphQuad& q : buffers.quads) {
        const float left = offX + q.x0 * scale, right = offX + q.x1 * scale;
        const float bottom = offY + q.y0 * scale, top = offY + q.y1 * scale;
        const float p0[2] = {left, bottom}, p1[2] = {right, bottom}, p2[2] = {right, top}, p3[2] = {left, top};
        const float a[2] = {static_cast<float>(q.charIndex), 0.0f};
        const float b[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        buffers.mesh.appendQuad(p0, p1, p2, p3, q.s0, q.t0, q.s1, q.t1, a, b);
    }
}

/// Processor time of this (single-threaded) process, in nanoseconds; the
/// machines running the benchmarks are shared, so wall time overstates.
double cpuNanoseconds()
{
    return static_cast<double>(std::clock()) * (1e9 / CLOCKS_PER_SEC);
}

/// Nanoseconds per name and allocations per frame over the timed loop.
void setFrameCounters(benchmark::State& state, double elapsedNs, uint64_t allocations)
{
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_name"] = elapsedNs / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void BM_TextFrame(benchmark::State& state)
{
    const int faceIndex = static_cast<int>(state.range(0));
    const std::u32string name = makeName(static_cast<std::size_t>(state.range(1)));
    text::FontAtlas atlas;
    if (!adoptCatalogueFace(atlas, faceIndex, state))
        return;
    FrameBuffers buffers;
    buildFrame(atlas, name, buffers);   // the first frame sizes the lists

    const uint64_t allocationsBefore = benchalloc::allocationCount();
    const double start = cpuNanoseconds();
    for (auto _ : state) {
        buildFrame(atlas, name, buffers);
        benchmark::DoNotOptimize(buffers.mesh.vertices.data());
        benchmark::ClobberMemory();
    }
    setFrameCounters(state, cpuNanoseconds() - start, benchalloc::allocationCount() - allocationsBefore);
    state.counters["quads"] = static_cast<double>(buffers.quads.size());
    state.SetLabel(fonts::fontDisplayName(faceIndex));
}

/// The same frame with the quad lists that layout and measure are specified
/// to produce fresh on every call: the cost the reusable scratch lists avoid.
void BM_TextFrameFreshLists(benchmark::State& state)
{
    const int faceIndex = static_cast<int>(state.range(0));
    const std::u32string name = makeName(static_cast<std::size_t>(state.range(1)));
    text::FontAtlas atlas;
    if (!adoptCatalogueFace(atlas, faceIndex, state))
        return;
    text::GlyphMesh mesh;

    const uint64_t allocationsBefore = benchalloc::allocationCount();
    const double start = cpuNanoseconds();
    for (auto _ : state) {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        atlas.measure(name, 0.02f, minX, minY, maxX, maxY);
        std::vector<text::GlyphQuad> quads;
        atlas.layout(name, quads, 0.02f, 0.0f, 0.0f, 0);
        mesh.clearVertices();
        for (const text::GlyphQuad& q : quads) {
            const float p0[2] = {q.x0, q.y0}, p1[2] = {q.x1, q.y0}, p2[2] = {q.x1, q.y1}, p3[2] = {q.x0, q.y1};
            mesh.appendQuad(p0, p1, p2, p3, q.s0, q.t0, q.s1, q.t1);
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    setFrameCounters(state, cpuNanoseconds() - start, benchalloc::allocationCount() - allocationsBefore);
    state.SetLabel(fonts::fontDisplayName(faceIndex));
}

/// Kerning lookups over every neighbour pair of a name, half of which kern.
void BM_KerningLookup(benchmark::State& state)
{
    const int faceIndex = static_cast<int>(state.range(0));
    text::FontAtlas atlas;
    if (!adoptCatalogueFace(atlas, faceIndex, state))
        return;
    const std::u32string name = makeName(4096);
    float sum = 0.0f;
    for (auto _ : state) {
        for (std::size_t i = 1; i < name.size(); ++i)
            sum += atlas.kerningAdjustment(name[i - 1], name[i]);
        benchmark::DoNotOptimize(sum);
    }
    const double lookups = static_cast<double>(name.size() - 1);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (name.size() - 1)));
    state.counters["ns_per_lookup"] =
        benchmark::Counter(lookups, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pairs"] = static_cast<double>(atlas.kerningCount);
    state.SetLabel(fonts::fontDisplayName(faceIndex));
}

/// Decoding a 4096-byte name into a kept string, as the name list does when the text changes.
void BM_DecodeUtf8(benchmark::State& state)
{
    std::string bytes;
    while (bytes.size() < 4096)
        bytes += benchText;
    bytes.resize(4096);
    std::u32string out;
    text::decodeUtf8Into(bytes, out);
    const uint64_t allocationsBefore = benchalloc::allocationCount();
    for (auto _ : state) {
        text::decodeUtf8Into(bytes, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["allocs_per_call"] =
        static_cast<double>(benchalloc::allocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
}

void frameArguments(benchmark::internal::Benchmark* b)
{
    for (int face : benchFaces)
        for (int length : nameLengths)
            b->Args({face, length});
    b->ArgNames({"face", "codepoints"});
}

BENCHMARK(BM_TextFrame)->Apply(frameArguments);
BENCHMARK(BM_TextFrameFreshLists)->Apply(frameArguments);
BENCHMARK(BM_KerningLookup)->Arg(0)->Arg(8)->ArgName("face");
BENCHMARK(BM_DecodeUtf8);

} // namespace

BENCHMARK_MAIN();
