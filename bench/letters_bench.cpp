// What letters made on demand cost, measured on this machine:
//
//   (a) from a names text whose names need 30 letters beyond Anton's atlas to
//       the first frame that shows its first name finished, through the
//       module as a host drives it (no FXQOR_WAIT_FOR_LETTERS), with the
//       letter maker's own timeline for the same names beside it;
//   (b) the work of one made letter (read and boxed, its field drawn) and of
//       growing a face by all 30 from nothing, Google Benchmark medians;
//   (c) the steady frame with nothing being made: names that need no letters,
//       on the module before letters were made on demand, on this module
//       before any letter was made and on this module after 30 were, frames
//       interleaved; heap allocations of steady frames, also while names with
//       made letters change on every beat;
//   (d) the first switch to each built-in face, on the module before letters
//       were made on demand and on this one, interleaved, in rounds of fresh
//       copies of both modules (a face's atlas is decoded once per module).
//
// Each module is loaded from a copy of its own: a copy is a module of its own
// to the dynamic loader, with its own face cache, letter maker and settings
// read once per process.
//
//   letters_bench --module NEW.so [--base-module OLD.so] [--rounds N] [--trials N]
//                 [--latency-only | --per-letter-only | --steady-only | --switch-only]
//                 [--benchmark_...]

#include "bench/allocation_counter.h"
#include "bench/process_usage.h"
#include "facegen/face/letter_font.h"
#include "fonts/font_catalogue.h"
#include "gl/gl_loader.h"
#include "host/camera_stand_in.h"
#include "host/gl_context.h"
#include "host/host_clock.h"
#include "host/host_gl.h"
#include "host/image.h"
#include "host/plugin_host.h"
#include "letter_maker/face_choice.h"
#include "letter_maker/face_growth.h"
#include "text/face_cache.h"
#include "text/font_atlas.h"
#include "text/name_letters.h"
#include "text/unicode.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double frameBudget60 = 1.0 / 60.0;
/// The targets the run is judged against.
constexpr double targetFirstName = 1.5;            ///< seconds from the names text to its first name on the wall
constexpr double targetFirstSwitchGrowth = frameBudget60;   ///< a first switch's extra time over the module before

constexpr int anton = 0;
constexpr int monoton = 11;
constexpr int faceCount = 12;

/// Names of Polish, Czech, Turkish, Romanian, Hungarian, Latvian and Slovak
/// spelling: 30 capitals Anton's atlas does not hold (Á, Ó, Ü and Í it does).
const char* const lettersText = "ŁUCJA ŻĄDŁO|DŽENAN ČIŽMÁŘ|ŞEYMA GÜNDOĞDU|ȘTEFAN ȚUȚEA|ŐRS KŰRTI|ĀBOLS ĶĒNIŅŠ|"
                                "ĪVARS ŪDRIS|ĻUBA ĢĒLE|ŤĚŠÍN ĎURŮ|ŃEŚĆ ŹRÓDŁO|İZMİR";
constexpr std::size_t lettersAsked = 30;

/// 100 Chinese names of three characters, for a font file that holds thousands of glyphs
/// of which only the names' own are made.
std::string chineseNamesText()
{
    const std::u32string surnames = U"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗";
    const std::u32string given = U"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红鹏飞建国志宏文斌波辉宇浩";
    std::u32string text;
    for (std::size_t i = 0; i < 100; ++i) {
        if (i > 0)
            text += U'|';
        text += surnames[i % surnames.size()];
        text += given[(i * 7) % given.size()];
        text += given[(i * 13 + 5) % given.size()];
    }
    return text::encodeUtf8(text);
}

/// Droid Sans Fallback (fonts-droid-fallback): Chinese and Japanese.
const char* const droidSansFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

/// What a first-name trial shows: a names text, in a built-in face or a font file's.
struct FirstNameCase {
    std::string namesText;   ///< the names set when the clock starts
    std::string fontFile;    ///< "Font File" set (and its face waited for) before, or empty for Anton
    double settle = 3.0;     ///< seconds after which every letter is surely made
};

struct Options {
    std::string modulePath;        ///< the module measured
    std::string baseModulePath;    ///< the module before letters were made on demand, or empty
    int rounds = 5;                ///< rounds of the first switches
    int trials = 5;                ///< names texts timed to their first name
    int width = 1920;              ///< output size
    int height = 1080;             ///< ...
    bool latency = true, perLetter = true, steady = true, switches = true;
    std::vector<std::string> benchmarkArguments;   ///< --benchmark_... handed to Google Benchmark
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double lowest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double highest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string cpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) == 0) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown";
}

/// The letters of `text` (split at "|") that `face`'s own table lacks.
std::u32string lettersBeyond(const fonts::FontFace& face, const std::vector<std::u32string>& names)
{
    std::u32string beyond;
    for (const std::u32string& name : names) {
        for (char32_t c : name) {
            if (text::inEveryFace(c) || text::findGlyphIn(face.glyphs, face.glyphCount, uint32_t(c)) != nullptr ||
                beyond.find(c) != std::u32string::npos)
                continue;
            beyond.push_back(c);
        }
    }
    return beyond;
}

std::vector<std::u32string> splitAtBars(const std::string& utf8)
{
    std::vector<std::u32string> names(1);
    for (char32_t c : text::decodeUtf8(utf8)) {
        if (c == U'|')
            names.emplace_back();
        else
            names.back().push_back(c);
    }
    return names;
}

// ---------------------------------------------------------------------------
// A module as a host drives it.

/// A copy of a module under a path of its own, removed with it.
class ModuleCopy {
public:
    bool make(const std::string& from, const std::string& tag, std::string& error)
    {
        namespace fs = std::filesystem;
        path = (fs::temp_directory_path() / ("letters_bench_" + std::to_string(getpid()) + "_" + tag + ".so")).string();
        std::error_code failed;
        fs::copy_file(from, path, fs::copy_options::overwrite_existing, failed);
        if (failed)
            error = "cannot copy " + from + " to " + path + ": " + failed.message();
        return !failed;
    }
    ~ModuleCopy()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove(path, ignored);
    }
    std::string path;
};

/// Wall and processor time of one finished frame, and its thread's heap allocations.
struct FrameCost {
    double wall = 0;           ///< seconds, glFinish included
    double cpu = 0;            ///< processor seconds of every thread (llvmpipe's and the letter maker's too)
    uint64_t allocations = 0;  ///< operator new calls on the host's thread
};

/// One instance of a module in a host of its own, with its own clock.
struct Effect {
    ModuleCopy copy;
    host::PluginHost plugin;
    host::HostClock clock;
    uint32_t frameIndex = 0;
    uint32_t namesControl = 0;
    uint32_t fontControl = 0;
    std::string defaultNames;

    bool start(const std::string& module, const std::string& tag, int width, int height, std::string& error)
    {
        plugin.strict = false;   // the contract checks build strings; a host does not make them
        if (!copy.make(module, tag, error) || !plugin.attachGl(width, height, error) ||
            !plugin.load(copy.path, error))
            return false;
        const std::vector<host::ParameterInfo>& parameters = plugin.metadata().parameters;
        const int names = host::findParameter(parameters, "Names");
        const int font = host::findParameter(parameters, "Font");
        if (names < 0 || font < 0) {
            error = "the module has no \"Names\" or \"Font\"";
            return false;
        }
        namesControl = uint32_t(names);
        fontControl = uint32_t(font);
        defaultNames = parameters[std::size_t(names)].defaultText;
        plugin.setInput(host::makeCameraStandIn(width, height));
        return instantiate(error);
    }

    /// A new instance on Anton, the name held ("Manual"): nothing on the wall moves unless the names change.
    bool instantiate(std::string& error)
    {
        frameIndex = 0;
        return plugin.instantiate(error) && plugin.setParameter(fontControl, float(anton), error) &&
               plugin.setParameterByName("Change", "Manual (Next Name)", error);
    }

    FrameCost frame()
    {
        std::string error;
        FrameCost cost;
        const double wallStart = benchfx::wallSeconds();
        const double cpuStart = benchfx::processCpuSeconds();
        const uint64_t allocationsStart = benchalloc::threadAllocationCount();
        plugin.sendBeat(clock.bpm, clock.barPhaseAt(frameIndex));
        plugin.sendTime(clock.timeAt(frameIndex));
        if (!plugin.processFrame(error))
            std::fprintf(stderr, "letters_bench: %s\n", error.c_str());
        cost.allocations = benchalloc::threadAllocationCount() - allocationsStart;
        glFinish();
        cost.wall = benchfx::wallSeconds() - wallStart;
        cost.cpu = benchfx::processCpuSeconds() - cpuStart;
        ++frameIndex;
        return cost;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    /// Median processor and wall time of `count` finished frames.
    FrameCost steady(int count)
    {
        std::vector<double> wall, cpu;
        for (int i = 0; i < count; ++i) {
            const FrameCost cost = frame();
            wall.push_back(cost.wall);
            cpu.push_back(cost.cpu);
        }
        return FrameCost{median(wall), median(cpu), 0};
    }
};

/// Pixels that differ between two pictures, and the largest difference of a channel.
struct PictureDifference {
    std::size_t pixels = 0;
    int largest = 0;
};

PictureDifference compare(const host::Image& a, const host::Image& b)
{
    PictureDifference d;
    if (a.rgba.size() != b.rgba.size()) {
        d.pixels = std::max(a.rgba.size(), b.rgba.size()) / 4;
        d.largest = 255;
        return d;
    }
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (worst > 0)
            ++d.pixels;
        d.largest = std::max(d.largest, worst);
    }
    return d;
}

// ---------------------------------------------------------------------------
// (a) From the names text to its first name on the wall.

struct FirstNameTrial {
    bool shown = false;
    double seconds = 0;          ///< from setting the text to the end of the frame that showed the name finished
    int frames = 0;              ///< frames drawn meanwhile, that one included
    double changedSeconds = 0;   ///< ... to the end of the first frame whose name differed from the one before
    bool changedFinished = false;   ///< that frame showed the name finished
    PictureDifference laterDifference;   ///< the frame showing it against the picture 3 s later
};

/// The letter maker's own timeline for the same names, grown on this thread.
struct GrowthTimeline {
    double known = 0;       ///< the letters read, boxed and placed, kerned: the first hand-over
    double firstName = 0;   ///< the first hand-over holding every letter of the first name
    double all = 0;         ///< the final hand-over
    std::size_t made = 0;   ///< letters made
    std::size_t missing = 0;   ///< letters the face cannot draw
};

GrowthTimeline growthTimeline(int face, const std::vector<std::u32string>& names)
{
    static lettermaker::ReportedNames reported;
    const std::shared_ptr<const text::NameLetters> letters = text::nameLetters(names);
    GrowthTimeline timeline;
    lettermaker::FaceGrowth growth(lettermaker::FaceChoice::ofBuiltIn(face), reported);
    std::atomic<bool> stop{false};
    const fonts::FontFace& own = fonts::fontFace(face);
    const std::u32string firstNameLetters = lettersBeyond(own, {names.front()});
    const double start = benchfx::wallSeconds();
    bool first = true;
    growth.grow(*letters, stop, [&](std::shared_ptr<const lettermaker::GrownFace> grown, bool final) {
        const double now = benchfx::wallSeconds() - start;
        if (first)
            timeline.known = now;
        first = false;
        if (timeline.firstName == 0) {
            const bool holdsFirstName = std::all_of(firstNameLetters.begin(), firstNameLetters.end(), [&](char32_t c) {
                return text::findGlyphIn(grown->glyphs.data(), int32_t(grown->glyphs.size()), uint32_t(c)) != nullptr ||
                       std::binary_search(grown->missing.begin(), grown->missing.end(), c);
            });
            if (holdsFirstName)
                timeline.firstName = now;
        }
        if (final) {
            timeline.all = now;
            timeline.missing = grown->missing.size();
        }
    });
    timeline.made = growth.madeCount();
    return timeline;
}

/// Whether `picture` is `reference` but for the resampling of a taller atlas: a grown
/// face's upload moves the atlas's texel centres in its coordinates, which changes a
/// few edge pixels by one step.
bool sameName(const host::Image& picture, const host::Image& reference)
{
    const PictureDifference d = compare(picture, reference);
    return d.largest <= 2 && d.pixels <= picture.rgba.size() / 4 / 200;
}

/// A new instance with the case's face loaded and the default names on the wall.
bool startFirstNameInstance(Effect& effect, const FirstNameCase& names, std::string& error)
{
    if (!effect.instantiate(error) || !effect.plugin.setParameterByName("Transition", "Cut", error))
        return false;
    if (!names.fontFile.empty()) {
        if (!effect.plugin.setParameterByName("Font File", names.fontFile, error))
            return false;
        const double start = benchfx::wallSeconds();
        while (benchfx::wallSeconds() - start < 1.5)
            effect.frame();
    }
    effect.frames(5);
    return true;
}

bool measureFirstName(const Options& options, const FirstNameCase& names, std::vector<FirstNameTrial>& trials,
                      host::Image& reference, std::string& error)
{
    Effect effect;
    if (!effect.start(options.modulePath, "latency", options.width, options.height, error))
        return false;
    effect.plugin.deinstantiate();
    // A warm-up instance, unmeasured: the first frames of a process compile the driver's code.
    // Its picture once every letter is surely made is the finished name.
    if (!startFirstNameInstance(effect, names, error))
        return false;
    effect.plugin.setTextParameter(effect.namesControl, names.namesText, error);
    const double warmUp = benchfx::wallSeconds();
    while (benchfx::wallSeconds() - warmUp < names.settle)
        effect.frame();
    effect.plugin.readOutput(reference);
    effect.plugin.deinstantiate();

    for (int trial = 0; trial < options.trials; ++trial) {
        if (!startFirstNameInstance(effect, names, error))
            return false;
        host::Image before;
        host::Image now;
        effect.plugin.readOutput(before);
        effect.frame();
        effect.plugin.readOutput(now);
        if (compare(before, now).pixels != 0) {
            error = "the picture moves while nothing changes; the name's arrival cannot be seen";
            return false;
        }
        FirstNameTrial result;
        bool changed = false;
        const double start = benchfx::wallSeconds();
        effect.plugin.setTextParameter(effect.namesControl, names.namesText, error);
        while (benchfx::wallSeconds() - start < 20.0) {
            effect.frame();
            ++result.frames;
            effect.plugin.readOutput(now);
            const double at = benchfx::wallSeconds() - start;
            const bool finished = sameName(now, reference);
            if (!changed && !sameName(now, before)) {
                changed = true;
                result.changedSeconds = at;
                result.changedFinished = finished;
            }
            if (finished) {
                result.shown = true;
                result.seconds = at;
                break;
            }
        }
        if (result.shown) {
            const double shownAt = benchfx::wallSeconds();
            while (benchfx::wallSeconds() - shownAt < 3.0)
                effect.frame();
            host::Image later;
            effect.plugin.readOutput(later);
            result.laterDifference = compare(now, later);
        }
        trials.push_back(result);
        effect.plugin.deinstantiate();
    }
    effect.plugin.unload();
    return true;
}

// ---------------------------------------------------------------------------
// (b) One made letter, Google Benchmark style.

/// A built-in face's source font opened for letters, and its letters of lettersText.
struct FaceLetters {
    lettermaker::FontBytes bytes;
    std::unique_ptr<facegen::LetterFont> font;
    std::u32string letters;      ///< those the font has
    std::u32string lacking;      ///< those it has not
};

FaceLetters& faceLetters(int face)
{
    static FaceLetters faces[faceCount];
    FaceLetters& f = faces[face];
    if (f.font == nullptr) {
        std::string problem;
        const lettermaker::FaceChoice choice = lettermaker::FaceChoice::ofBuiltIn(face);
        if (lettermaker::fontBytesOf(choice, f.bytes, problem))
            f.font = facegen::LetterFont::open(f.bytes.data, f.bytes.size, lettermaker::scaleOf(choice.record()),
                                               problem);
        if (f.font == nullptr) {
            std::fprintf(stderr, "letters_bench: %s: %s\n", fonts::fontDisplayName(face), problem.c_str());
            std::exit(1);
        }
        for (char32_t c : lettersBeyond(fonts::fontFace(face), splitAtBars(lettersText))) {
            facegen::PreparedLetter letter;
            (f.font->prepare(c, letter, problem) && letter.ink ? f.letters : f.lacking).push_back(c);
        }
    }
    return f;
}

void BM_OpenSourceFont(benchmark::State& state)
{
    const lettermaker::FaceChoice choice = lettermaker::FaceChoice::ofBuiltIn(int(state.range(0)));
    const facegen::FaceScale scale = lettermaker::scaleOf(choice.record());
    for (auto _ : state) {
        lettermaker::FontBytes bytes;
        std::string problem;
        lettermaker::fontBytesOf(choice, bytes, problem);
        std::unique_ptr<facegen::LetterFont> font = facegen::LetterFont::open(bytes.data, bytes.size, scale, problem);
        benchmark::DoNotOptimize(font.get());
    }
}

void BM_PrepareLetters(benchmark::State& state)
{
    // A font opened afresh for every round: its composer keeps what it has read.
    const int face = int(state.range(0));
    const lettermaker::FaceChoice choice = lettermaker::FaceChoice::ofBuiltIn(face);
    const FaceLetters& f = faceLetters(face);
    for (auto _ : state) {
        state.PauseTiming();
        std::string problem;
        std::unique_ptr<facegen::LetterFont> font =
            facegen::LetterFont::open(f.bytes.data, f.bytes.size, lettermaker::scaleOf(choice.record()), problem);
        state.ResumeTiming();
        for (char32_t c : f.letters) {
            facegen::PreparedLetter letter;
            font->prepare(c, letter, problem);
            benchmark::DoNotOptimize(letter.box.frame.width);
        }
        state.PauseTiming();
        font.reset();
        state.ResumeTiming();
    }
    state.counters["letters"] = double(f.letters.size());
    state.SetItemsProcessed(int64_t(state.iterations() * f.letters.size()));
}

void BM_DrawLetter(benchmark::State& state)
{
    FaceLetters& f = faceLetters(int(state.range(0)));
    std::size_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        facegen::PreparedLetter letter;
        std::string reason;
        f.font->prepare(f.letters[k++ % f.letters.size()], letter, reason);
        state.ResumeTiming();
        facegen::LetterImage image;
        f.font->draw(letter, image);
        benchmark::DoNotOptimize(image.rgba.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GrowFaceByNames(benchmark::State& state)
{
    static lettermaker::ReportedNames reported;
    const int face = int(state.range(0));
    const std::shared_ptr<const text::NameLetters> letters = text::nameLetters(splitAtBars(lettersText));
    std::size_t made = 0;
    for (auto _ : state) {
        lettermaker::FaceGrowth growth(lettermaker::FaceChoice::ofBuiltIn(face), reported);
        std::atomic<bool> stop{false};
        growth.grow(*letters, stop, [](std::shared_ptr<const lettermaker::GrownFace> grown, bool) {
            benchmark::DoNotOptimize(grown.get());
        });
        made = growth.madeCount();
    }
    state.counters["letters"] = double(made);
    state.SetItemsProcessed(int64_t(state.iterations() * made));
}

/// Every made letter's fields are drawn whole, so each benchmark runs a whole
/// number of rounds over the face's letters.
void registerLetterBenchmarks()
{
    for (int face : {anton, monoton}) {
        const int letters = int(std::max<std::size_t>(1, faceLetters(face).letters.size()));
        benchmark::RegisterBenchmark("open source font", BM_OpenSourceFont)->Arg(face)->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("prepare the letters", BM_PrepareLetters)->Arg(face)->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("draw a letter", BM_DrawLetter)->Arg(face)->Iterations(2 * letters)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("grow the face by the names", BM_GrowFaceByNames)->Arg(face)->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
}

/// Keeps the medians Google Benchmark reports, for the summary table.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    struct Median {
        std::string name;
        double realMs = 0;
        double cpuMs = 0;
        double letters = 0;
    };
    std::vector<Median> medians;

    MedianKeeper() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Median m{run.run_name.str(), run.GetAdjustedRealTime() * toMs, run.GetAdjustedCPUTime() * toMs, 0};
            const auto letters = run.counters.find("letters");
            if (letters != run.counters.end())
                m.letters = letters->second.value;
            medians.push_back(m);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const Median* find(const std::string& prefix, int face) const
    {
        const std::string name = prefix + "/" + std::to_string(face);
        // Google Benchmark names a run by its arguments and fixed iterations: "name/0/iterations:60".
        for (const Median& m : medians) {
            if (m.name == name || m.name.rfind(name + "/", 0) == 0)
                return &m;
        }
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// (c) The steady frame with nothing being made.

struct SteadyRow {
    std::string what;
    std::vector<double> cpu;     ///< every measured frame's processor seconds
    std::vector<double> wall;    ///< ... and wall seconds
    std::vector<double> roundCpu;   ///< each round's median processor seconds
    uint64_t allocations = 0;
    int frames = 0;
};

struct SteadyResult {
    std::vector<SteadyRow> rows;
    uint64_t grownNamesAllocations = 0;   ///< names with made letters changing every beat
    int grownNamesFrames = 0;
    FrameCost grownNamesFrame;            ///< the median of those frames
    PictureDifference afterAgainstBefore; ///< this module's picture after letters were made against before
    bool allMade = false;                 ///< every letter asked for was made before the "after" frames
};

bool measureSteady(const Options& options, SteadyResult& result, std::string& error)
{
    std::vector<std::unique_ptr<Effect>> effects;
    std::vector<std::string> whats;
    if (!options.baseModulePath.empty()) {
        effects.push_back(std::make_unique<Effect>());
        whats.push_back("module before letters on demand");
        if (!effects.back()->start(options.baseModulePath, "steady_base", options.width, options.height, error))
            return false;
    }
    effects.push_back(std::make_unique<Effect>());
    whats.push_back("this module, no letter made");
    if (!effects.back()->start(options.modulePath, "steady_before", options.width, options.height, error))
        return false;
    Effect& before = *effects.back();
    effects.push_back(std::make_unique<Effect>());
    whats.push_back("this module, after 30 letters made");
    Effect& after = *effects.back();
    // This copy alone waits for its letters: the frame that asks for them returns once they are made.
    setenv("FXQOR_WAIT_FOR_LETTERS", "1", 1);
    const bool started = after.start(options.modulePath, "steady_after", options.width, options.height, error);
    if (started) {
        after.frames(3);
        after.plugin.setTextParameter(after.namesControl, lettersText, error);
        after.frame();
    }
    unsetenv("FXQOR_WAIT_FOR_LETTERS");
    if (!started)
        return false;
    after.frames(30);
    std::vector<std::string> lines = host::pluginLogLines();
    result.allMade = std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("cannot draw") != std::string::npos || line.find("still being made") != std::string::npos;
    });
    // Back to names that need no letters; the grown face stays loaded.
    after.plugin.setTextParameter(after.namesControl, after.defaultNames, error);

    for (auto& effect : effects)
        effect->frames(40);   // past the new name's transition, every program's code generated
    host::Image a;
    host::Image b;
    before.plugin.readOutput(a);
    after.plugin.readOutput(b);
    result.afterAgainstBefore = compare(a, b);

    constexpr int rounds = 8;
    constexpr int perRound = 12;
    result.rows.resize(effects.size());
    for (std::size_t e = 0; e < effects.size(); ++e)
        result.rows[e].what = whats[e];
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < effects.size(); ++k) {
            // Each round starts with another module, so that none always follows the same one.
            const std::size_t e = (k + std::size_t(round)) % effects.size();
            SteadyRow& row = result.rows[e];
            std::vector<double> cpu;
            for (int i = 0; i < perRound; ++i) {
                const FrameCost cost = effects[e]->frame();
                row.cpu.push_back(cost.cpu);
                row.wall.push_back(cost.wall);
                row.allocations += cost.allocations;
                cpu.push_back(cost.cpu);
                ++row.frames;
            }
            row.roundCpu.push_back(median(cpu));
        }
    }
    // Names with made letters, one a beat: what the steady frames of a grown face allocate.
    after.plugin.setTextParameter(after.namesControl, lettersText, error);
    if (!after.plugin.setParameterByName("Change", "Every Beat", error))
        return false;
    // Every name once, so that the layout's storage has grown to the longest of them.
    after.frames(30 * 12);
    {
        std::vector<double> wall, cpu;
        for (int i = 0; i < 30 * 12; ++i) {   // every name again at 120 bpm and 60 fps
            const FrameCost cost = after.frame();
            result.grownNamesAllocations += cost.allocations;
            wall.push_back(cost.wall);
            cpu.push_back(cost.cpu);
            ++result.grownNamesFrames;
        }
        result.grownNamesFrame = FrameCost{median(wall), median(cpu), 0};
    }
    for (auto& effect : effects)
        effect->plugin.unload();
    return true;
}

// ---------------------------------------------------------------------------
// (d) The first switch to each built-in face.

struct SwitchResult {
    /// [module][face]: extra processor and wall seconds of each round's first switch.
    std::vector<std::vector<std::vector<double>>> extraCpu;
    std::vector<std::vector<std::vector<double>>> extraWall;
    std::vector<std::vector<std::vector<double>>> untilShown;   ///< seconds until the face showed (-1: never)
    std::vector<std::string> modules;
};

/// With `namesText` empty, the default names (which need no letter) and the switch
/// frame's cost; else those names, made for Anton before the switches, and the costliest
/// frame from the switch to two frames after the face showed (on this module a face whose
/// letters are being made loads only once the name on the wall can be drawn in it).
bool measureFirstSwitches(const Options& options, const std::string& namesText, SwitchResult& result,
                          std::string& error)
{
    std::vector<std::string> paths;
    if (!options.baseModulePath.empty()) {
        paths.push_back(options.baseModulePath);
        result.modules.push_back("before");
    }
    paths.push_back(options.modulePath);
    result.modules.push_back("this");
    result.extraCpu.assign(paths.size(), std::vector<std::vector<double>>(faceCount));
    result.extraWall.assign(paths.size(), std::vector<std::vector<double>>(faceCount));
    result.untilShown.assign(paths.size(), std::vector<std::vector<double>>(faceCount));
    for (int round = 0; round < options.rounds; ++round) {
        std::vector<std::unique_ptr<Effect>> effects;
        std::vector<FrameCost> steady;
        for (std::size_t m = 0; m < paths.size(); ++m) {
            effects.push_back(std::make_unique<Effect>());
            const std::string tag = "switch_" + result.modules[m] + "_" + std::to_string(round) +
                                    (namesText.empty() ? "" : "_letters");
            if (!effects.back()->start(paths[m], tag, options.width, options.height, error))
                return false;
            effects.back()->frames(5);   // face 0 decoded and uploaded by the first frame
            if (!namesText.empty()) {
                effects.back()->plugin.setTextParameter(effects.back()->namesControl, namesText, error);
                const double start = benchfx::wallSeconds();
                while (benchfx::wallSeconds() - start < 1.0)   // Anton's letters made, the first name on the wall
                    effects.back()->frame();
            }
        }
        for (auto& effect : effects)
            steady.push_back(effect->steady(9));
        const int window = namesText.empty() ? 1 : 2;
        for (int face = 1; face < faceCount; ++face) {
            for (std::size_t k = 0; k < effects.size(); ++k) {
                // Alternately first, face by face and round by round.
                const std::size_t m = (k + std::size_t(face + round)) % effects.size();
                Effect& effect = *effects[m];
                host::Image before;
                host::Image now;
                if (window > 1)
                    effect.plugin.readOutput(before);
                effect.plugin.setParameter(effect.fontControl, float(face), error);
                const double start = benchfx::wallSeconds();
                FrameCost costliest = effect.frame();
                if (window > 1) {
                    // Until the face is on the wall, and two frames more.
                    int after = 0;
                    bool shown = false;
                    while (after < 2 && benchfx::wallSeconds() - start < 5.0) {
                        const FrameCost cost = effect.frame();
                        costliest.cpu = std::max(costliest.cpu, cost.cpu);
                        costliest.wall = std::max(costliest.wall, cost.wall);
                        if (!shown) {
                            effect.plugin.readOutput(now);
                            shown = !sameName(now, before);
                            if (shown)
                                result.untilShown[m][std::size_t(face)].push_back(benchfx::wallSeconds() - start);
                        } else {
                            ++after;
                        }
                    }
                    if (!shown)
                        result.untilShown[m][std::size_t(face)].push_back(-1);
                }
                result.extraCpu[m][std::size_t(face)].push_back(costliest.cpu - steady[m].cpu);
                result.extraWall[m][std::size_t(face)].push_back(costliest.wall - steady[m].wall);
                effect.frames(2);
            }
        }
        for (auto& effect : effects)
            effect->plugin.unload();
    }
    return true;
}

/// Prints a switch table; returns the largest growth of this module over the one before
/// (processor time and wall), or zeros without one.
std::pair<double, double> reportSwitches(const SwitchResult& switches, bool untilShown = false)
{
    const bool both = switches.modules.size() == 2;
    std::printf("  %-16s %22s %22s %22s%s\n", "face", both ? "module before" : "", "this module",
                both ? "this minus before" : "", untilShown ? "   shown after ms (before, this)" : "");
    double worstCpu = 0;
    double worstWall = 0;
    for (int face = 1; face < faceCount; ++face) {
        const std::size_t f = std::size_t(face);
        const std::size_t self = switches.modules.size() - 1;
        const double cpu = median(switches.extraCpu[self][f]);
        const double wall = median(switches.extraWall[self][f]);
        char beforeText[48] = "";
        char diffText[48] = "";
        if (both) {
            const double baseCpu = median(switches.extraCpu[0][f]);
            const double baseWall = median(switches.extraWall[0][f]);
            std::snprintf(beforeText, sizeof beforeText, "%.1f (%.1f)", 1e3 * baseCpu, 1e3 * baseWall);
            std::snprintf(diffText, sizeof diffText, "%+.1f (%+.1f)", 1e3 * (cpu - baseCpu), 1e3 * (wall - baseWall));
            worstCpu = std::max(worstCpu, cpu - baseCpu);
            worstWall = std::max(worstWall, wall - baseWall);
        }
        char selfText[48];
        std::snprintf(selfText, sizeof selfText, "%.1f (%.1f)", 1e3 * cpu, 1e3 * wall);
        char untilText[48] = "";
        if (untilShown) {
            const std::vector<double>& own = switches.untilShown[self][f];
            const bool never = std::any_of(own.begin(), own.end(), [](double t) { return t < 0; });
            std::snprintf(untilText, sizeof untilText, "   %s%.0f, %s%.0f", both ? "" : "-",
                          both ? 1e3 * median(switches.untilShown[0][f]) : 0.0, never ? "NEVER " : "",
                          1e3 * median(own));
        }
        std::printf("  %-16s %22s %22s %22s%s\n", fonts::fontDisplayName(face), beforeText, selfText, diffText,
                    untilText);
    }
    return {worstCpu, worstWall};
}

// ---------------------------------------------------------------------------

/// Prints a first-name table; true when every trial showed its name finished within the target.
bool reportFirstName(const std::vector<FirstNameTrial>& trials)
{
    std::vector<double> seconds;
    std::size_t shown = 0;
    std::size_t arrivedFinished = 0;
    std::size_t worstPixels = 0;
    int worstStep = 0;
    int frames = 0;
    for (const FirstNameTrial& t : trials) {
        if (t.shown) {
            seconds.push_back(t.seconds);
            ++shown;
            arrivedFinished += t.changedFinished ? 1 : 0;
            worstPixels = std::max(worstPixels, t.laterDifference.pixels);
            worstStep = std::max(worstStep, t.laterDifference.largest);
            frames += t.frames;
        }
    }
    std::printf("  %-62s %zu / %zu\n", "trials whose name came", shown, trials.size());
    std::printf("  %-62s %8.0f ms (lowest %.0f, highest %.0f)\n", "from the text to the end of that frame, median",
                1e3 * median(seconds), 1e3 * lowest(seconds), 1e3 * highest(seconds));
    std::printf("  %-62s %8.1f\n", "frames drawn meanwhile, that one included, per trial",
                shown > 0 ? double(frames) / double(shown) : 0.0);
    std::printf("  %-62s %zu / %zu\n", "trials whose first changed name was the finished one", arrivedFinished, shown);
    std::printf("  %-62s %zu (by at most %d)\n", "pixels differing from the picture later (worst trial)", worstPixels,
                worstStep);
    return shown == trials.size() && arrivedFinished == shown && !seconds.empty() &&
           highest(seconds) <= targetFirstName;
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

bool parseOptions(int argc, char** argv, Options& options)
{
    bool only = false;
    auto onlyThis = [&](bool Options::*part) {
        if (!only)
            options.latency = options.perLetter = options.steady = options.switches = false;
        only = true;
        options.*part = true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--module" && i + 1 < argc) {
            options.modulePath = argv[++i];
        } else if (argument == "--base-module" && i + 1 < argc) {
            options.baseModulePath = argv[++i];
        } else if (argument == "--rounds" && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--trials" && i + 1 < argc) {
            options.trials = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--latency-only") {
            onlyThis(&Options::latency);
        } else if (argument == "--per-letter-only") {
            onlyThis(&Options::perLetter);
        } else if (argument == "--steady-only") {
            onlyThis(&Options::steady);
        } else if (argument == "--switch-only") {
            onlyThis(&Options::switches);
        } else if (argument.rfind("--benchmark_", 0) == 0) {
            options.benchmarkArguments.push_back(argument);
        } else {
            std::fprintf(stderr,
                         "usage: letters_bench --module PATH [--base-module PATH] [--rounds N] [--trials N]\n"
                         "                     [--latency-only | --per-letter-only | --steady-only | --switch-only]\n"
                         "                     [--benchmark_...]\n"
                         "  --module       the module measured\n"
                         "  --base-module  the module before letters were made on demand (build/linux/VJQorFX_Lettora.so\n"
                         "                 of commit 8931ea0), for the steady frames and the first switches beside it\n"
                         "  --rounds N     rounds of fresh module copies for the first switches (default 5)\n"
                         "  --trials N     names texts timed to their first name (default 5)\n"
                         "  --*-only       one part alone (several may be given)\n");
            return false;
        }
    }
    if (options.modulePath.empty() && (options.latency || options.steady || options.switches)) {
        std::fprintf(stderr, "letters_bench: --module is needed\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    setenv("FXQOR_FIXED_DT", "0.016666666666666666", 1);
    // A host playing live: no frame waits for letters (one copy in --steady asks for it alone).
    unsetenv("FXQOR_WAIT_FOR_LETTERS");
    host::setPluginLogEcho(false);

    const std::vector<std::u32string> names = splitAtBars(lettersText);
    const std::u32string asked = lettersBeyond(fonts::fontFace(anton), names);
    std::printf("Machine: %u processors (nproc), %s; load average at the start %s\n",
                std::thread::hardware_concurrency(), cpuModel().c_str(), loadAverage().c_str());
    std::printf("Names: %s\n  %zu names, %zu letters beyond Anton's atlas (%s)\n", lettersText, names.size(),
                asked.size(), asked.size() == lettersAsked ? "as meant" : "NOT the 30 meant");

    host::GlContext context;
    std::string error;
    const bool gpuParts = options.latency || options.steady || options.switches;
    if (gpuParts) {
        if (!context.create(error) || gl::loadGlFunctions() != 0) {
            std::fprintf(stderr, "letters_bench: no GL context: %s\n", error.c_str());
            return 1;
        }
        std::printf("Renderer: %s; frames %dx%d\n", context.describe().c_str(), options.width, options.height);
    }
    bool failed = false;

    // (a)
    std::vector<FirstNameTrial> trials;
    GrowthTimeline timelineMedian;
    if (options.latency) {
        std::printf("\n(a) From the names text to the first frame showing its first name \"%s\" (Anton, %zu of its"
                    " letters new), %d trials, each a new instance ...\n",
                    text::encodeUtf8(names.front()).c_str(), lettersBeyond(fonts::fontFace(anton), {names.front()}).size(),
                    options.trials);
        std::fflush(stdout);
        host::Image reference;
        if (!measureFirstName(options, FirstNameCase{lettersText, std::string(), 3.0}, trials, reference, error)) {
            std::fprintf(stderr, "letters_bench: %s\n", error.c_str());
            failed = true;
        }
        std::vector<double> known, first, all;
        growthTimeline(anton, names);   // the atlas decoded in this process, the code paged in
        for (int i = 0; i < 5; ++i) {
            const GrowthTimeline t = growthTimeline(anton, names);
            known.push_back(t.known);
            first.push_back(t.firstName);
            all.push_back(t.all);
            timelineMedian.made = t.made;
            timelineMedian.missing = t.missing;
        }
        timelineMedian.known = median(known);
        timelineMedian.firstName = median(first);
        timelineMedian.all = median(all);
    }

    // (e) Chinese names from a font file: thousands of glyphs, only the names' own made.
    std::vector<FirstNameTrial> chineseTrials;
    if (options.latency) {
        std::printf("\n(e) From 100 Chinese names to the first frame showing the first one (Droid Sans Fallback as"
                    " \"Font File\"), %d trials ...\n", options.trials);
        std::fflush(stdout);
        host::Image reference;
        if (!measureFirstName(options, FirstNameCase{chineseNamesText(), droidSansFallback, 8.0}, chineseTrials,
                              reference, error)) {
            std::fprintf(stderr, "letters_bench: %s\n", error.c_str());
            failed = true;
        }
    }

    // (b)
    MedianKeeper keeper;
    if (options.perLetter) {
        std::printf("\n(b) Made letters, Google Benchmark (median of 5 repetitions; letter benchmarks cycle through the"
                    " face's letters of the names)\n");
        for (int face : {anton, monoton}) {
            const FaceLetters& f = faceLetters(face);
            std::printf("  %s: %zu of the 30 letters with ink in its source font%s%s\n", fonts::fontDisplayName(face),
                        f.letters.size(), f.lacking.empty() ? "" : "; lacking: ",
                        text::encodeUtf8(f.lacking).c_str());
        }
        std::fflush(stdout);
        registerLetterBenchmarks();
        std::vector<std::string> arguments = {argv[0], "--benchmark_repetitions=5",
                                              "--benchmark_report_aggregates_only=true", "--benchmark_color=false"};
        arguments.insert(arguments.end(), options.benchmarkArguments.begin(), options.benchmarkArguments.end());
        std::vector<char*> pointers;
        for (std::string& a : arguments)
            pointers.push_back(a.data());
        int count = int(pointers.size());
        benchmark::Initialize(&count, pointers.data());
        benchmark::RunSpecifiedBenchmarks(&keeper);
        benchmark::Shutdown();
    }

    // (c)
    SteadyResult steady;
    bool steadyMeasured = false;
    if (options.steady) {
        std::printf("\n(c) Steady frames with nothing being made ...\n");
        std::fflush(stdout);
        steadyMeasured = measureSteady(options, steady, error);
        if (!steadyMeasured) {
            std::fprintf(stderr, "letters_bench: %s\n", error.c_str());
            failed = true;
        }
    }

    // (d)
    SwitchResult switches;
    SwitchResult letterSwitches;
    bool switchesMeasured = false;
    if (options.switches) {
        std::printf("\n(d) First switch to each built-in face, %d rounds of fresh module copies ...\n", options.rounds);
        std::fflush(stdout);
        switchesMeasured = measureFirstSwitches(options, std::string(), switches, error) &&
                           measureFirstSwitches(options, lettersText, letterSwitches, error);
        if (!switchesMeasured) {
            std::fprintf(stderr, "letters_bench: %s\n", error.c_str());
            failed = true;
        }
    }
    if (gpuParts)
        context.release();

    // The report.
    std::printf("\n==================== letters made on demand ====================\n");
    std::printf("Machine: %u processors, %s; load average at the end %s\n", std::thread::hardware_concurrency(),
                cpuModel().c_str(), loadAverage().c_str());
    bool allMet = !failed;
    if (options.latency && !trials.empty()) {
        std::printf("\n(a) names text with %zu letters new to Anton -> first frame showing its first name finished\n",
                    asked.size());
        bool met = reportFirstName(trials);
        std::printf("  letter maker alone, same names, this thread, median of 5 (%zu made, %zu missing):\n",
                    timelineMedian.made, timelineMedian.missing);
        std::printf("  %-62s %8.0f ms\n", "  letters read, boxed, placed and kerned (first hand-over)",
                    1e3 * timelineMedian.known);
        std::printf("  %-62s %8.0f ms\n", "  the first name's letters made (their hand-over)",
                    1e3 * timelineMedian.firstName);
        std::printf("  %-62s %8.0f ms\n", "  all letters made (final hand-over)", 1e3 * timelineMedian.all);
        std::printf("  target: every trial within %.1f s, the name arriving finished: %s\n", targetFirstName,
                    verdict(met));
        allMet = allMet && met;
    }
    if (options.latency && !chineseTrials.empty()) {
        std::printf("\n(e) 100 Chinese names, Droid Sans Fallback as \"Font File\" -> first frame showing the first"
                    " name finished\n");
        const bool met = reportFirstName(chineseTrials);
        std::printf("  target: the first name within %.1f s, not after the list's last letter: %s\n", targetFirstName,
                    verdict(met));
        allMet = allMet && met;
    }
    if (options.perLetter) {
        std::printf("\n(b) per made letter (medians of 5 repetitions, processor time of this thread)\n");
        std::printf("  %-16s %14s %14s %16s %22s %16s\n", "face", "open font ms", "read+box ms", "draw field ms",
                    "grow by names ms", "per letter ms");
        for (int face : {anton, monoton}) {
            const MedianKeeper::Median* open = keeper.find("open source font", face);
            const MedianKeeper::Median* prepare = keeper.find("prepare the letters", face);
            const MedianKeeper::Median* draw = keeper.find("draw a letter", face);
            const MedianKeeper::Median* grow = keeper.find("grow the face by the names", face);
            if (open == nullptr || prepare == nullptr || draw == nullptr || grow == nullptr)
                continue;
            const double letters = grow->letters > 0 ? grow->letters : 1;
            char growText[48];
            std::snprintf(growText, sizeof growText, "%.1f (%g letters)", grow->cpuMs, grow->letters);
            const double prepared = prepare->letters > 0 ? prepare->letters : 1;
            std::printf("  %-16s %14.2f %14.3f %16.2f %22s %16.2f\n", fonts::fontDisplayName(face), open->cpuMs,
                        prepare->cpuMs / prepared, draw->cpuMs, growText, grow->cpuMs / letters);
        }
        std::printf("  (open font: the source font inflated and opened; read+box: a letter read (or composed), its outline"
                    " boxed and its work checked,\n   in a font opened afresh; draw field: its field made; grow by"
                    " names: a new FaceGrowth growing the face by the names\n   from nothing, its font opened, every pair"
                    " kerned, every hand-over's snapshot made, per letter made)\n");
    }
    if (options.steady && steadyMeasured) {
        std::printf("\n(c) steady frames, names that need no letters (\"%s\", held), %dx%d, interleaved rounds\n",
                    "ZAVIK", options.width, options.height);
        std::printf("  %-40s %14s %18s %12s %14s\n", "", "processor ms", "rounds' medians", "wall ms", "allocations");
        double reference = 0;
        for (const SteadyRow& row : steady.rows) {
            char spread[48];
            std::snprintf(spread, sizeof spread, "%.1f to %.1f", 1e3 * lowest(row.roundCpu), 1e3 * highest(row.roundCpu));
            std::printf("  %-40s %14.1f %18s %12.1f %8llu in %d\n", row.what.c_str(), 1e3 * median(row.cpu), spread,
                        1e3 * median(row.wall), static_cast<unsigned long long>(row.allocations), row.frames);
        }
        const SteadyRow& beforeRow = steady.rows[steady.rows.size() - 2];
        const SteadyRow& afterRow = steady.rows.back();
        reference = median(beforeRow.cpu);
        const double change = median(afterRow.cpu) - reference;
        const double noise = 0.5 * (highest(beforeRow.roundCpu) - lowest(beforeRow.roundCpu)) +
                             0.5 * (highest(afterRow.roundCpu) - lowest(afterRow.roundCpu));
        std::printf("  after letters made minus before: %+.1f ms processor time (the rounds' medians spread %.1f ms)\n",
                    1e3 * change, 1e3 * noise);
        if (steady.rows.size() == 3)
            std::printf("  this module (no letter made) minus the module before: %+.1f ms\n",
                        1e3 * (reference - median(steady.rows.front().cpu)));
        std::printf("  picture after letters made against before: %zu pixels differ\n", steady.afterAgainstBefore.pixels);
        std::printf("  names with made letters changing every beat (each name shown once before): %.1f ms processor time,"
                    " %.1f ms wall a frame;"
                    " %llu allocations in %d frames; every letter made: %s\n",
                    1e3 * steady.grownNamesFrame.cpu, 1e3 * steady.grownNamesFrame.wall,
                    static_cast<unsigned long long>(steady.grownNamesAllocations), steady.grownNamesFrames,
                    steady.allMade ? "yes" : "NO");
        uint64_t allocations = steady.grownNamesAllocations;
        for (const SteadyRow& row : steady.rows)
            allocations += row.allocations;
        const bool met = allocations == 0 && std::abs(change) <= std::max(noise, 0.05 * reference);
        std::printf("  target: unchanged (within the rounds' spread or 5 %%), no heap allocation: %s\n", verdict(met));
        allMet = allMet && met;
    }
    if (options.switches && switchesMeasured) {
        std::printf("\n(d) first switch to each face, %dx%d, default names (no letter needed): the switch frame's extra"
                    " over a steady frame,\n    median of %d rounds, ms of processor time (wall)\n",
                    options.width, options.height, options.rounds);
        const std::pair<double, double> worst = reportSwitches(switches);
        if (switches.modules.size() == 2) {
            const bool met = worst.first <= targetFirstSwitchGrowth && worst.second <= targetFirstSwitchGrowth;
            std::printf("  largest growth over the module before: %+.1f ms processor time, %+.1f ms wall (at most"
                        " %.1f): %s\n",
                        1e3 * worst.first, 1e3 * worst.second, 1e3 * targetFirstSwitchGrowth, verdict(met));
            allMet = allMet && met;
        } else {
            std::printf("  (no --base-module: nothing to compare with)\n");
        }
        std::printf("\n    the same with the 30-letter names on the wall (made for Anton before): the costliest frame from"
                    " the switch\n    to two frames after the face showed (this module loads the face once the name"
                    " on the wall can be\n    drawn in it, the module before at once, its missing letters as \"?\");"
                    " processor time includes the letter\n    maker's thread, which decodes the face's atlas and makes"
                    " its letters meanwhile:\n");
        const std::pair<double, double> worstLetters = reportSwitches(letterSwitches, true);
        if (letterSwitches.modules.size() == 2)
            std::printf("  largest growth over the module before: %+.1f ms processor time, %+.1f ms wall (a"
                        " measurement, no target)\n",
                        1e3 * worstLetters.first, 1e3 * worstLetters.second);
    }
    std::printf("\n%s\n", allMet ? "every target met" : "a target MISSED or a part failed");
    return failed ? 1 : 0;
}
