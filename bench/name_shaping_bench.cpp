// Processor time to shape one name as the effect will when names arrive:
// FriBidi's levels and runs, HarfBuzz's glyphs per run, in drawing order.
// For each script family of the tests' table (and the mixed names): a warm
// shaper on an opened font (the cost of each further name), and the first
// name after the font is opened (HarfBuzz reads the font's layout tables and
// plans the script's shaping once). The counters give each name's glyphs and
// the C library's allocations of one warm shape (FriBidi's, for names that
// hold right-to-left characters).

#include "facegen/font/name_shaping.h"
#include "tests/shaping/script_names.h"
#include "tests/support/library_allocation_counter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A name and its font, as the two tables of the tests give them.
struct BenchName {
    std::string label;     ///< the benchmark's name
    std::string font;      ///< font file
    std::u32string name;   ///< the name
};

std::vector<BenchName> benchNames()
{
    std::vector<BenchName> names;
    for (const shapingtest::ScriptName& n : shapingtest::scriptNames()) names.push_back({n.script, n.font, n.name});
    for (const shapingtest::MixedName& n : shapingtest::mixedNames()) names.push_back({n.what, n.font, n.name});
    return names;
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<facegen::OpenedFont> openFont(const std::vector<unsigned char>& bytes, benchmark::State& state)
{
    std::string error;
    std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
    if (!font) state.SkipWithError(("font not opened (scripts/install-deps.sh installs it): " + error).c_str());
    return font;
}

void BM_WarmName(benchmark::State& state, const BenchName& n)
{
    const std::vector<unsigned char> bytes = readFile(n.font);
    const auto font = openFont(bytes, state);
    if (!font) return;
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    shaper.shape(*font, n.name, shaped);
    const uint64_t before = testalloc::libraryAllocationCount();
    shaper.shape(*font, n.name, shaped);
    state.counters["allocations"] = double(testalloc::libraryAllocationCount() - before);
    state.counters["glyphs"] = double(shaped.glyphs.size());
    for (auto _ : state) {
        shaper.shape(*font, n.name, shaped);
        benchmark::DoNotOptimize(shaped.glyphs.data());
    }
}

void BM_FirstNameAfterOpening(benchmark::State& state, const BenchName& n)
{
    const std::vector<unsigned char> bytes = readFile(n.font);
    for (auto _ : state) {
        state.PauseTiming();
        auto font = openFont(bytes, state);
        if (!font) return;
        state.ResumeTiming();
        facegen::NameShaper shaper;
        facegen::ShapedName shaped;
        shaper.shape(*font, n.name, shaped);
        benchmark::DoNotOptimize(shaped.glyphs.data());
        state.PauseTiming();
        font.reset();
        state.ResumeTiming();
    }
}

const bool registered = [] {
    for (const BenchName& n : benchNames()) {
        benchmark::RegisterBenchmark(("BM_WarmName/" + n.label).c_str(), BM_WarmName, n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FirstNameAfterOpening/" + n.label).c_str(), BM_FirstNameAfterOpening, n)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
