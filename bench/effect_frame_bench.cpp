// Whole-frame benchmark of the effect module as a host runs it: frames per
// second at 1920x1080 and 3840x2160 against a pass-through copy drawn into
// the same host framebuffer, processor time inside FF_PROCESS_OPENGL, draw
// calls, both shading plans side by side, heap allocations per frame, font
// switches beside what the machine charges for new memory, and peak memory;
// and what a new instance costs the host before it shows a picture (its
// instantiation and first frames, and the GL programs it links).
//
// The module is loaded with dlopen and calls the process's operator new, so
// the counting allocator linked into this program counts the module's C++
// allocations as well; the run proves it on the first decode of a face.

#include "bench/allocation_counter.h"
#include "bench/draw_call_counter.h"
#include "bench/effect_steps.h"
#include "bench/pass_through.h"
#include "bench/process_usage.h"
#include "gl/gl_loader.h"
#include "host/camera_stand_in.h"
#include "host/gl_context.h"
#include "host/host_clock.h"
#include "host/host_gl.h"
#include "host/plugin_host.h"
#include "render/frame_render.h"
#include "fonts/font_catalogue.h"
#include "tests/stress/gl_object_census.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

constexpr double frameBudget60 = 1.0 / 60.0;
/// The targets the run is judged against.
constexpr double targetEffectRatio = 3.0;       ///< effect / pass-through at 1920x1080
constexpr double targetLookRatio = 3.2;         ///< effect / pass-through at 1920x1080 in every look
constexpr double targetDecodeSeconds = 0.010;   ///< decoding one atlas
constexpr double targetWholeDrawCalls = 8;      ///< draw calls per frame with the whole-quad plan
constexpr double targetWholeInCall = 0.0003;    ///< seconds inside the host's call with the whole-quad plan

/// Command line.
struct BenchOptions {
    std::string modulePath;   ///< the effect module
    std::vector<std::string> settings;   ///< "NAME=VALUE" applied before the first frame
    int frames = 120;         ///< effect frames at 1920x1080 (as many reference frames; a third of each at 4K)
    bool check = false;       ///< only the allocation checks, quickly; exit 1 when a steady frame allocates
    bool compareOnly = false; ///< only the 1920x1080 comparison, for trying settings quickly
    bool coldShaderCache = false;   ///< Mesa's on-disk shader cache off: every compile really compiles
    bool passesOnly = false;  ///< only the per-pass costs of the built-in effect, for trying settings quickly
    bool plansOnly = false;   ///< only the two shading plans side by side, for trying settings quickly
    bool looksOnly = false;   ///< only the comparison of every look at 1920x1080
    bool startUpOnly = false; ///< only the instantiation and the first two frames, with the programs linked
};

/// Sums over a run of frames.
struct FrameTotals {
    int frames = 0;              ///< frames drawn
    double wall = 0;             ///< seconds, glFinish at the end of each block included
    double insideCall = 0;       ///< wall seconds inside the draw call, before glFinish
    double threadCpu = 0;        ///< processor seconds of the calling thread inside the draw call
    double processCpu = 0;       ///< processor seconds of every thread, finish included
    uint64_t allocations = 0;    ///< operator new calls of the frames (their thread only)
    uint64_t drawCalls = 0;      ///< glDrawArrays calls inside the draw call
};

/// The host, the reference and where the controls are.
struct Bench {
    host::PluginHost plugin;         ///< the effect
    benchfx::PassThrough reference;  ///< the yardstick
    host::HostClock clock;           ///< 60 fps, 120 bpm
    uint32_t frameIndex = 0;         ///< frames sent to the effect so far
    int width = 0;                   ///< output size
    int height = 0;                  ///< output size
    uint32_t fontControl = 0;        ///< "Font"
    uint32_t namesControl = 0;       ///< "Names"
    std::string defaultNames;        ///< "Names" as the module declares it
    std::size_t programsBefore = 0;  ///< program objects on the context before the effect was instantiated
};

/// One effect frame as a host sends it: tempo with bar phase, time, draw call.
bool effectFrame(Bench& bench, FrameTotals& totals)
{
    std::string error;
    const double wallStart = benchfx::wallSeconds();
    const double threadStart = benchfx::threadCpuSeconds();
    const uint64_t allocationsStart = benchalloc::threadAllocationCount();
    const uint64_t drawCallsStart = benchfx::drawCallCount();
    bench.plugin.sendBeat(bench.clock.bpm, bench.clock.barPhaseAt(bench.frameIndex));
    bench.plugin.sendTime(bench.clock.timeAt(bench.frameIndex));
    const bool drawn = bench.plugin.processFrame(error);
    totals.drawCalls += benchfx::drawCallCount() - drawCallsStart;
    totals.allocations += benchalloc::threadAllocationCount() - allocationsStart;
    totals.threadCpu += benchfx::threadCpuSeconds() - threadStart;
    totals.insideCall += benchfx::wallSeconds() - wallStart;
    ++bench.frameIndex;
    ++totals.frames;
    if (!drawn)
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
    return drawn;
}

void referenceFrame(Bench& bench, FrameTotals& totals)
{
    const double wallStart = benchfx::wallSeconds();
    const double threadStart = benchfx::threadCpuSeconds();
    const uint64_t drawCallsStart = benchfx::drawCallCount();
    bench.reference.draw(bench.plugin.outputFramebuffer(), bench.width, bench.height, bench.plugin.inputTexture());
    totals.drawCalls += benchfx::drawCallCount() - drawCallsStart;
    totals.threadCpu += benchfx::threadCpuSeconds() - threadStart;
    totals.insideCall += benchfx::wallSeconds() - wallStart;
    ++totals.frames;
}

/// Frames of one kind, each finished with glFinish before the next starts, as
/// a host that shows every frame must wait for it. (Without that, llvmpipe
/// drops the binned work of a frame that the next opaque full-screen pass
/// covers, and would time only the last frame of a batch.)
bool runBlock(Bench& bench, bool effect, int frames, FrameTotals& totals)
{
    for (int i = 0; i < frames; ++i) {
        const double wallStart = benchfx::wallSeconds();
        const double processStart = benchfx::processCpuSeconds();
        if (effect) {
            if (!effectFrame(bench, totals))
                return false;
        } else {
            referenceFrame(bench, totals);
        }
        glFinish();
        totals.wall += benchfx::wallSeconds() - wallStart;
        totals.processCpu += benchfx::processCpuSeconds() - processStart;
    }
    return true;
}

/// One effect frame finished on the GPU, in seconds.
double timedFinishedFrame(Bench& bench, uint64_t* allocations = nullptr)
{
    FrameTotals totals;
    runBlock(bench, true, 1, totals);
    if (allocations != nullptr)
        *allocations = totals.allocations;
    return totals.wall;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

bool resizeTo(Bench& bench, int width, int height)
{
    std::string error;
    if (!bench.plugin.resize(width, height, error)) {
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
        return false;
    }
    bench.width = width;
    bench.height = height;
    bench.plugin.setInput(host::makeCameraStandIn(width, height));
    return true;
}

/// Effect against pass-through at one size, interleaved in rounds so that a
/// busy machine slows both alike. Returns false when a frame failed.
bool compareAtSize(Bench& bench, int width, int height, int frames, uint64_t& steadyAllocations, double& ratio,
                   double& cpuRatio)
{
    if (!resizeTo(bench, width, height))
        return false;
    FrameTotals warmUp;
    if (!runBlock(bench, true, 5, warmUp))
        return false;
    runBlock(bench, false, 5, warmUp);

    constexpr int rounds = 4;
    FrameTotals effect;
    FrameTotals reference;
    const int perRound = std::max(1, frames / rounds);
    for (int round = 0; round < rounds; ++round) {
        if (!runBlock(bench, true, perRound, effect))
            return false;
        runBlock(bench, false, perRound, reference);
    }
    const double effectFps = effect.frames / effect.wall;
    const double referenceFps = reference.frames / reference.wall;
    ratio = referenceFps / effectFps;
    cpuRatio = effect.processCpu / reference.processCpu;
    steadyAllocations = effect.allocations;
    std::printf("\n%dx%d, %d frames each, interleaved in %d rounds\n", width, height, effect.frames, rounds);
    std::printf("  %-34s %10s %12s %12s %12s %12s\n", "", "fps", "ms in call", "thread CPU", "process CPU",
                "draw calls");
    auto row = [](const char* name, const FrameTotals& t) {
        std::printf("  %-34s %10.1f %12.2f %12.2f %12.2f %12.1f\n", name, t.frames / t.wall,
                    1e3 * t.insideCall / t.frames, 1e3 * t.threadCpu / t.frames, 1e3 * t.processCpu / t.frames,
                    static_cast<double>(t.drawCalls) / t.frames);
    };
    row("effect (default settings)", effect);
    row("pass-through (one textured copy)", reference);
    std::printf("  effect / pass-through: %.2f in wall time, %.2f in processor time\n", ratio, cpuRatio);
    std::printf("  heap allocations in %d steady frames: %llu (%.3f per frame)\n", effect.frames,
                static_cast<unsigned long long>(effect.allocations),
                static_cast<double>(effect.allocations) / effect.frames);
    return true;
}

/// Wall and processor time of single finished frames.
struct FrameCost {
    double wall = 0;          ///< seconds
    double processCpu = 0;    ///< seconds, every thread
    uint64_t allocations = 0; ///< operator new calls
};

FrameCost finishedFrameCost(Bench& bench)
{
    FrameTotals totals;
    runBlock(bench, true, 1, totals);
    return FrameCost{totals.wall, totals.processCpu, totals.allocations};
}

/// What dropping the effect on a layer costs the host: the instance's GL
/// initialisation and its first frames, and the programs it links.
struct StartUp {
    FrameCost instantiation;      ///< FF_INSTANTIATE_GL and the calls around it
    FrameCost firstFrame;         ///< the first frame, finished
    FrameCost secondFrame;        ///< the frame after it, finished
    std::size_t programsAtStart = 0;      ///< program objects the instance holds after its first two frames
    std::size_t programsAfterLooks = 0;   ///< ...and after every look has drawn (0: not counted)
};

/// Program objects on the current context, whoever made them.
std::size_t liveProgramCount()
{
    return stress::GlObjectCensus::take().count(stress::GlKind::Program);
}

/// The start-up line printed beside the per-look rows and in the full report.
void reportStartUp(const StartUp& startUp)
{
    std::printf("  start-up: instantiate %.1f ms + first frame %.1f ms = %.1f ms (processor time %.1f + %.1f ms);"
                " second frame %.1f ms (%.1f ms); programs linked: %zu\n",
                1e3 * startUp.instantiation.wall, 1e3 * startUp.firstFrame.wall,
                1e3 * (startUp.instantiation.wall + startUp.firstFrame.wall), 1e3 * startUp.instantiation.processCpu,
                1e3 * startUp.firstFrame.processCpu, 1e3 * startUp.secondFrame.wall,
                1e3 * startUp.secondFrame.processCpu, startUp.programsAtStart);
}

/// Every look against the pass-through at 1920x1080, one row each, interleaved
/// in rounds like compareAtSize; the look is set back afterwards. Returns the
/// highest ratio (wall or processor time), or -1 when a frame failed.
double compareLooks(Bench& bench, int frames, StartUp& startUp)
{
    const std::vector<host::ParameterInfo>& parameters = bench.plugin.metadata().parameters;
    const int lookIndex = host::findParameter(parameters, "Look");
    if (lookIndex < 0 || !resizeTo(bench, 1920, 1080))
        return -1;
    const host::ParameterInfo& look = parameters[static_cast<std::size_t>(lookIndex)];
    constexpr int rounds = 2;
    const int perRound = std::max(2, frames / rounds);
    std::printf("\nEvery look at 1920x1080, %d frames each, interleaved with as many pass-through copies\n",
                perRound * rounds);
    reportStartUp(startUp);
    std::printf("  %-16s %22s %18s %12s %16s %22s\n", "look", "effect / pass-through", "in processor time",
                "ms in call", "thread CPU ms", "switch frame cpu ms");
    std::string error;
    double worst = 0;
    for (const host::OptionElement& option : look.elements) {
        bench.plugin.setParameter(look.index, option.value, error);
        // The frame that switches to the look: whatever the driver makes on
        // a look's first use shows here, beside the steady frames.
        const FrameCost switchFrame = finishedFrameCost(bench);
        FrameTotals warmUp;
        if (!runBlock(bench, true, 2, warmUp))
            return -1;
        FrameTotals effect;
        FrameTotals reference;
        for (int round = 0; round < rounds; ++round) {
            if (!runBlock(bench, true, perRound, effect))
                return -1;
            runBlock(bench, false, perRound, reference);
        }
        const double ratio = (reference.frames / reference.wall) / (effect.frames / effect.wall);
        const double cpuRatio = effect.processCpu / reference.processCpu;
        std::printf("  %-16s %22.2f %18.2f %12.2f %16.2f %22.1f\n", option.name.c_str(), ratio, cpuRatio,
                    1e3 * effect.insideCall / effect.frames, 1e3 * effect.threadCpu / effect.frames,
                    1e3 * switchFrame.processCpu);
        worst = std::max({worst, ratio, cpuRatio});
    }
    bench.plugin.setParameter(look.index, look.defaultValue, error);
    startUp.programsAfterLooks = liveProgramCount() - bench.programsBefore;
    std::printf("  programs the instance holds after every look has drawn: %zu\n", startUp.programsAfterLooks);
    return worst;
}

/// Median wall and processor time of `frames` unchanged frames.
FrameCost steadyFrameCost(Bench& bench, int frames)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) {
        const FrameCost cost = finishedFrameCost(bench);
        wall.push_back(cost.wall);
        cpu.push_back(cost.processCpu);
    }
    return FrameCost{median(wall), median(cpu), 0};
}

/// First switch to every face, then switches back to cached faces, three
/// rounds; a switch's extra time is its frame minus a steady frame.
bool measureFontSwitches(Bench& bench, double firstFrameSeconds, uint64_t firstFrameAllocations, double& worstCached,
                         std::vector<double>& firstSwitchCpu)
{
    constexpr int faces = 12;
    constexpr int rounds = 3;
    const FrameCost steady = steadyFrameCost(bench, 9);
    std::printf("\nFont switches at %dx%d; a steady frame takes %.1f ms wall, %.1f ms processor time.\n"
                "Extra = the switch frame minus a steady frame (cached: median of %d rounds).\n",
                bench.width, bench.height, 1e3 * steady.wall, 1e3 * steady.processCpu, rounds);
    std::printf("  face 0 is decoded by the first frame of the instance: %.1f ms, %llu allocations"
                " (most by llvmpipe's shader compiler, LLVM)\n",
                1e3 * firstFrameSeconds, static_cast<unsigned long long>(firstFrameAllocations));
    std::vector<FrameCost> first(faces);
    std::vector<std::vector<double>> cachedWall(faces);
    std::vector<std::vector<double>> cachedCpu(faces);
    uint64_t cachedAllocations = 0;
    std::string error;
    for (int face = 1; face < faces; ++face) {
        bench.plugin.setParameter(bench.fontControl, static_cast<float>(face), error);
        first[face] = finishedFrameCost(bench);
    }
    for (int round = 0; round < rounds; ++round) {
        for (int face = 0; face < faces; ++face) {
            bench.plugin.setParameter(bench.fontControl, static_cast<float>(face), error);
            const FrameCost cost = finishedFrameCost(bench);
            cachedWall[face].push_back(cost.wall - steady.wall);
            cachedCpu[face].push_back(cost.processCpu - steady.processCpu);
            cachedAllocations += cost.allocations;
        }
    }
    std::printf("  %-5s %32s %32s\n", "face", "first switch: extra wall (cpu) ms", "cached: extra wall (cpu) ms");
    worstCached = 0;
    firstSwitchCpu.assign(faces, 0.0);
    double worstCachedCpu = 0;
    for (int face = 0; face < faces; ++face) {
        const double wall = median(cachedWall[face]);
        const double cpu = median(cachedCpu[face]);
        char firstText[48] = "(first frame, above)";
        if (face > 0) {
            std::snprintf(firstText, sizeof firstText, "%7.1f (%7.1f)", 1e3 * (first[face].wall - steady.wall),
                          1e3 * (first[face].processCpu - steady.processCpu));
            firstSwitchCpu[face] = first[face].processCpu - steady.processCpu;
        }
        std::printf("  %-5d %32s %23.1f (%6.1f)\n", face, firstText, 1e3 * wall, 1e3 * cpu);
        worstCached = std::max(worstCached, wall);
        worstCachedCpu = std::max(worstCachedCpu, cpu);
    }
    std::printf("  worst cached switch: %.1f ms extra wall, %.1f ms extra processor time (one frame at 60 fps: %.1f"
                " ms); %llu allocations in %d cached switches\n",
                1e3 * worstCached, 1e3 * worstCachedCpu, 1e3 * frameBudget60,
                static_cast<unsigned long long>(cachedAllocations), faces * rounds);
    std::printf("  peak resident memory with all twelve faces decoded (VmHWM): %.1f MiB\n",
                benchfx::peakResidentKiB() / 1024.0);
    bench.plugin.setParameter(bench.fontControl, 0.0f, error);
    finishedFrameCost(bench);
    return true;
}

/// What a long name costs against the default names.
struct LongNameCost {
    FrameCost defaultNames;   ///< median steady frame of the default names
    FrameCost longName;       ///< median steady frame of the long name
};

/// A name of `letters` letters: how much a long name costs per frame, against
/// the default names measured just before it.
LongNameCost measureLongName(Bench& bench, int letters, uint64_t& steadyAllocations, uint64_t& firstAllocations)
{
    std::string name;
    for (int i = 0; i < letters; ++i)
        name += static_cast<char>('A' + (i * 7) % 26);
    std::string error;
    LongNameCost cost;
    bench.plugin.setTextParameter(bench.namesControl, bench.defaultNames, error);
    finishedFrameCost(bench);
    cost.defaultNames = steadyFrameCost(bench, 9);
    bench.plugin.setTextParameter(bench.namesControl, name, error);
    const double firstFrame = timedFinishedFrame(bench, &firstAllocations);
    FrameTotals totals;
    runBlock(bench, true, 20, totals);
    cost.longName = steadyFrameCost(bench, 9);
    steadyAllocations = totals.allocations;
    std::printf("  %5d letters: first frame %6.1f ms (%llu allocations), then %6.1f ms per frame, %6.1f ms processor"
                " time (default names: %.1f ms, %.1f ms): %.2f times in wall, %.2f in processor time;"
                " %llu allocations in 20 frames\n",
                letters, 1e3 * firstFrame, static_cast<unsigned long long>(firstAllocations),
                1e3 * cost.longName.wall, 1e3 * cost.longName.processCpu, 1e3 * cost.defaultNames.wall,
                1e3 * cost.defaultNames.processCpu, cost.longName.wall / cost.defaultNames.wall,
                cost.longName.processCpu / cost.defaultNames.processCpu,
                static_cast<unsigned long long>(totals.allocations));
    bench.plugin.setTextParameter(bench.namesControl, bench.defaultNames, error);
    return cost;
}

/// What following a names file costs a host's frames.
struct NamesFileCost {
    bool measured = false;            ///< the module has "Names File" and both lists arrived
    size_t fileBytes = 0;             ///< size of the changed list
    size_t names = 0;                 ///< names in it
    double firstArrivalWall = 0;      ///< the frame on which the first list replaced the text's names, seconds
    uint64_t firstArrivalAllocations = 0;   ///< allocations of that frame
    double arrivalWall = 0;           ///< the frame on which the changed list arrived, seconds
    double steadyWall = 0;            ///< median of the steady frames after it, seconds
    uint64_t arrivalAllocations = 0;  ///< allocations of the arrival frame
    uint64_t steadyAllocations = 0;   ///< allocations in the steady frames while the file is followed
    int steadyFrames = 0;             ///< steady frames counted
};

/// Writes names ("Guest 1 Variant" ...) until the file holds just under `bytes` bytes.
size_t writeNamesFile(const std::string& path, size_t bytes, const char* variant)
{
    std::string text;
    size_t names = 0;
    while (true) {
        const std::string line = "Guest " + std::to_string(names + 1) + " " + variant + "\n";
        if (text.size() + line.size() > bytes)
            break;
        text += line;
        ++names;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return names;
}

/// Renders finished frames until one shows another picture than the frame before, which is
/// the frame that takes a newly read list (with "Change" on Manual nothing else moves);
/// false when none came within 20 seconds (the module looks at the file about once a second).
bool frameWhereListArrives(Bench& bench, double& wall, uint64_t& allocations)
{
    host::Image before;
    host::Image after;
    bench.plugin.readOutput(before);
    const double giveUp = benchfx::wallSeconds() + 20.0;
    while (benchfx::wallSeconds() < giveUp) {
        allocations = 0;
        wall = timedFinishedFrame(bench, &allocations);
        bench.plugin.readOutput(after);
        if (after.rgba != before.rgba)
            return true;
    }
    return false;
}

/// Follows a names file of just under 1 MiB, then changes it: the extra time of the frame
/// on which each list arrives, and the allocations of the steady frames between.
NamesFileCost measureNamesFile(Bench& bench)
{
    NamesFileCost cost;
    std::string error;
    const int control = host::findParameter(bench.plugin.metadata().parameters, "Names File");
    const int change = host::findParameter(bench.plugin.metadata().parameters, "Change");
    if (control < 0 || change < 0)
        return cost;
    const float changeBefore = bench.plugin.parameterValue(static_cast<uint32_t>(change));
    bench.plugin.setParameter(static_cast<uint32_t>(change), 4.0f, error);   // Manual: the name stays
    for (int frame = 0; frame < 30; ++frame)   // past any transition under way
        timedFinishedFrame(bench);
    char folder[] = "/tmp/lettora-bench-names-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return cost;
    const std::string path = std::string(folder) + "/names.txt";
    constexpr size_t fileBytes = 1024 * 1024 - 64;
    // The frame that sees the path starts following it (and the watcher's thread), before
    // any list can arrive.
    const bool followed = writeNamesFile(path, fileBytes, "First") > 0 &&
                          bench.plugin.setTextParameter(static_cast<uint32_t>(control), path, error);
    if (followed)
        timedFinishedFrame(bench);
    bool arrived = followed && frameWhereListArrives(bench, cost.firstArrivalWall, cost.firstArrivalAllocations);
    if (arrived) {
        FrameTotals steady;
        runBlock(bench, true, 60, steady);
        cost.steadyAllocations = steady.allocations;
        cost.steadyFrames = steady.frames;
        // Another size, so that the change shows even within one tick of the file's clock.
        cost.names = writeNamesFile(path, fileBytes - 32, "Second");
        cost.fileBytes = fileBytes - 32;
        arrived = frameWhereListArrives(bench, cost.arrivalWall, cost.arrivalAllocations);
    }
    if (arrived) {
        std::vector<double> steadyWalls;
        for (int frame = 0; frame < 30; ++frame)
            steadyWalls.push_back(timedFinishedFrame(bench));
        cost.steadyWall = median(steadyWalls);
        cost.measured = true;
    }
    bench.plugin.setTextParameter(static_cast<uint32_t>(control), "", error);
    bench.plugin.setParameter(static_cast<uint32_t>(change), changeBefore, error);
    timedFinishedFrame(bench);
    std::remove(path.c_str());
    rmdir(folder);
    return cost;
}

void reportNamesFile(const NamesFileCost& cost)
{
    if (!cost.measured) {
        std::printf("  no list arrived (or the module has no \"Names File\")\n");
        return;
    }
    std::printf("  first list in place of the text's names: the frame it arrives on %.1f ms (%llu allocations)\n",
                1e3 * cost.firstArrivalWall, static_cast<unsigned long long>(cost.firstArrivalAllocations));
    std::printf("  changed list of %zu names (%zu bytes): the frame it arrives on %.1f ms (%llu allocations),"
                " steady frames %.1f ms: %.1f ms extra\n",
                cost.names, cost.fileBytes, 1e3 * cost.arrivalWall,
                static_cast<unsigned long long>(cost.arrivalAllocations), 1e3 * cost.steadyWall,
                1e3 * (cost.arrivalWall - cost.steadyWall));
    std::printf("  heap allocations in %d steady frames while the file is followed: %llu\n", cost.steadyFrames,
                static_cast<unsigned long long>(cost.steadyAllocations));
}

/// The allocation checks alone, quickly, at a small size: steady frames with
/// a name change on every beat and the glitch transition, cached font
/// switches and a long name after its first frame must not allocate.
int checkAllocations(Bench& bench)
{
    std::string error;
    bool moduleCounted = false;
    if (!resizeTo(bench, 320, 180))
        return 1;
    const std::vector<std::string> settings = {"Change=Every Beat", "Transition=Glitch"};
    std::vector<host::ParameterAssignment> assignments;
    if (!render::resolveSettings(bench.plugin.metadata().parameters, settings, assignments, error) ||
        !render::applyAssignments(bench.plugin, assignments, error)) {
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
        return 1;
    }
    FrameTotals warmUp;
    runBlock(bench, true, 10, warmUp);
    FrameTotals steady;
    runBlock(bench, true, 130, steady);   // four name changes at 120 bpm and 60 fps

    bench.plugin.setParameter(bench.fontControl, 1.0f, error);
    finishedFrameCost(bench);   // first use of face 1: decoding allocates
    uint64_t cachedSwitches = 0;
    for (float face : {0.0f, 1.0f, 0.0f})
    {
        bench.plugin.setParameter(bench.fontControl, face, error);
        cachedSwitches += finishedFrameCost(bench).allocations;
    }
    uint64_t longName = 0;
    uint64_t longNameFirst = 0;
    measureLongName(bench, 64, longName, longNameFirst);
    // The new name's list and vertex storage are the module's own C++ allocations:
    // counting them proves the module's operator new is this program's.
    moduleCounted = longNameFirst > 0;

    const NamesFileCost namesFile = measureNamesFile(bench);
    reportNamesFile(namesFile);
    if (!namesFile.measured) {
        std::fprintf(stderr, "effect_frame_bench: no list arrived from a names file\n");
        return 1;
    }

    const uint64_t total = steady.allocations + cachedSwitches + longName + namesFile.steadyAllocations;
    std::printf("allocations: %llu in %d steady frames, %llu in 3 cached font switches, %llu in 20 frames of a long name,"
                " %llu in %d frames following a names file\n",
                static_cast<unsigned long long>(steady.allocations), steady.frames,
                static_cast<unsigned long long>(cachedSwitches), static_cast<unsigned long long>(longName),
                static_cast<unsigned long long>(namesFile.steadyAllocations), namesFile.steadyFrames);
    if (!moduleCounted || total != 0) {
        std::fprintf(stderr, "effect_frame_bench: %s\n",
                     moduleCounted ? "frames allocate in steady state" : "the module's allocations are not counted");
        return 1;
    }
    return 0;
}

/// Prints one step: wall and processor milliseconds, per frame when `frames` is above 1.
void printStep(const char* what, const benchfx::StepCost& cost, int frames = 1)
{
    const double n = frames > 0 ? frames : 1;
    std::printf("    %-72s %8.1f %8.1f\n", what, 1e3 * cost.wall / n, 1e3 * cost.cpu / n);
}

/// The atlases decoded in this process, each once; returns the slowest decode's processor time.
double reportFaceDecoding(const std::vector<benchfx::FaceCosts>& faces)
{
    std::printf("\nDecoding each atlas once, in this process (target: at most %.0f ms each)\n",
                1e3 * targetDecodeSeconds);
    std::printf("    %-72s %8s %8s\n", "face: decode, then glyph cells set up", "wall ms", "cpu ms");
    double worst = 0;
    for (const benchfx::FaceCosts& face : faces) {
        printStep((face.name + ": decode").c_str(), face.decode);
        printStep((face.name + ": glyph cells set up").c_str(), face.cells);
        worst = std::max(worst, face.decode.cpu);
    }
    return worst;
}

void reportFirstFrame(const benchfx::FirstFrameParts& parts, const benchfx::FaceCosts& faceZero,
                      const StartUp& startUp)
{
    std::printf("\nFirst frame of a new instance at 1920x1080, through the module\n");
    reportStartUp(startUp);
    std::printf("  the same work in this process, step by step, each step finished before the next:\n");
    std::printf("    %-72s %8s %8s\n", "step", "wall ms", "cpu ms");
    for (size_t i = 0; i < parts.programNames.size(); ++i)
        printStep(("compile and link " + parts.programNames[i]).c_str(), parts.compileAndLink[i]);
    printStep("GL initialisation of a trimmed instance: its three programs, the glyph mesh", parts.initGl);
    printStep("decode face 0's atlas", faceZero.decode);
    printStep("set up face 0's glyph cells", faceZero.cells);
    printStep("upload face 0's atlas", parts.upload);
    printStep("generate its mipmaps", parts.mipmaps);
    printStep("first frame: load the face (decoded already: upload, mipmaps)", parts.first.font);
    printStep("first frame: measure, fit, place, upload and plan the letters", parts.first.prepare);
    printStep("first frame: background pass (the driver generates nc_out_batched's code)", parts.first.background);
    printStep("first frame: letter pass (the driver generates nc_text's code)", parts.first.letters);
    printStep("second frame: measure, fit, place, upload and plan the letters", parts.second.prepare);
    printStep("second frame: background pass", parts.second.background);
    printStep("second frame: letter pass", parts.second.letters);
}

/// Per-frame costs of the passes, drawn with whole quads (as before trimming) and trimmed.
void reportPassCosts(const benchfx::FrameSteps& whole, const benchfx::FrameSteps& trimmed,
                     const FrameTotals& reference)
{
    const double copy = reference.processCpu / reference.frames;
    std::printf("\nPer-pass costs at 1920x1080, default settings, %d frames each, every pass finished before the"
                " next\n(processor time per frame, all threads; in brackets: pass-through copies)\n",
                trimmed.frames);
    std::printf("    %-40s %22s %22s\n", "pass", "whole quads (before)", "trimmed (after)");
    auto row = [&](const char* what, const benchfx::StepCost& before, const benchfx::StepCost& after) {
        const double b = before.cpu / whole.frames;
        const double a = after.cpu / trimmed.frames;
        std::printf("    %-40s %12.1f ms (%5.2f) %12.1f ms (%5.2f)\n", what, 1e3 * b, b / copy, 1e3 * a, a / copy);
    };
    row("measure, fit, place, upload, plan", whole.prepare, trimmed.prepare);
    row("background \"nc_out\"", whole.background, trimmed.background);
    row("letters \"nc_text\"", whole.letters, trimmed.letters);
    benchfx::StepCost wholeSum{whole.prepare.wall + whole.background.wall + whole.letters.wall,
                               whole.prepare.cpu + whole.background.cpu + whole.letters.cpu};
    benchfx::StepCost trimmedSum{trimmed.prepare.wall + trimmed.background.wall + trimmed.letters.wall,
                                 trimmed.prepare.cpu + trimmed.background.cpu + trimmed.letters.cpu};
    row("all three", wholeSum, trimmedSum);
    std::printf("    %-40s %12.1f ms\n", "pass-through copy", 1e3 * copy);
    std::printf("    draw calls per frame, whole and trimmed: background %.1f and %.1f, letters %.1f and %.1f"
                " (a glyph drawn whole counts one)\n",
                static_cast<double>(whole.backgroundDraws) / whole.frames,
                static_cast<double>(trimmed.backgroundDraws) / trimmed.frames,
                static_cast<double>(whole.glyphDraws) / whole.frames,
                static_cast<double>(trimmed.glyphDraws) / trimmed.frames);
    std::printf("    pixels per frame, trimmed: background %.0f, letters in cut glyphs %.0f\n",
                static_cast<double>(trimmed.backgroundPixels) / trimmed.frames,
                static_cast<double>(trimmed.glyphPixels) / trimmed.frames);
}

bool parseOptions(int argc, char** argv, BenchOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--module" && i + 1 < argc) {
            options.modulePath = argv[++i];
        } else if (argument == "--frames" && i + 1 < argc) {
            options.frames = std::max(4, std::atoi(argv[++i]));
        } else if (argument == "--set" && i + 1 < argc) {
            options.settings.push_back(argv[++i]);
        } else if (argument == "--compare-only") {
            options.compareOnly = true;
        } else if (argument == "--check") {
            options.check = true;
        } else if (argument == "--cold-shader-cache") {
            options.coldShaderCache = true;
        } else if (argument == "--passes-only") {
            options.passesOnly = true;
        } else if (argument == "--plans-only") {
            options.plansOnly = true;
        } else if (argument == "--looks-only") {
            options.looksOnly = true;
        } else if (argument == "--start-up-only") {
            options.startUpOnly = true;
        } else {
            std::fprintf(stderr,
                         "usage: effect_frame_bench --module PATH [--frames N] [--set NAME=VALUE]... [--check]\n"
                         "  --frames N  effect frames at 1920x1080 (default 120), a third as many at 3840x2160\n"
                         "  --set       a parameter as lettora-render takes it, before the first frame\n"
                         "  --check     only the allocation checks, at 320x180; status 1 when a steady frame allocates\n"
                         "  --compare-only  only the 1920x1080 comparison with the pass-through\n"
                         "  --passes-only   only the per-pass costs, whole quads against trimmed ones\n"
                         "  --plans-only    only the two shading plans through the module, side by side\n"
                         "  --looks-only    only the start-up and every look against the pass-through (1920x1080)\n"
                         "  --start-up-only only the instantiation and first two frames, and the programs linked\n"
                         "  --cold-shader-cache  Mesa's on-disk shader cache off, so that shaders compile as on a\n"
                         "              host's first run\n");
            return false;
        }
    }
    return !options.modulePath.empty() || (std::fprintf(stderr, "effect_frame_bench: --module is needed\n"), false);
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

/// The long-name rows, measurements without a target: a long name stretched
/// to fill the frame draws glyphs so thin that nothing can be trimmed, and
/// its cost follows the area shaded. "Fit" is put back as it was.
void measureLongNames(Bench& bench, uint64_t& steadyAllocations, uint64_t& firstAllocations)
{
    std::string error;
    const uint32_t fitControl =
        static_cast<uint32_t>(host::findParameter(bench.plugin.metadata().parameters, "Fit"));
    const float fitBefore = bench.plugin.parameterValue(fitControl);
    std::printf("\nLong names at 1920x1080 (one name), against the default names just before (measurements, no"
                " target)\n");
    for (const char* fit : {"Stretch To Fill", "Fit Inside"}) {
        if (!bench.plugin.setParameterByName("Fit", fit, error)) {
            std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
            continue;
        }
        std::printf("  Fit: %s\n", fit);
        for (int letters : {64, 1024}) {
            uint64_t allocations = 0;
            uint64_t first = 0;
            measureLongName(bench, letters, allocations, first);
            steadyAllocations += allocations;
            firstAllocations += first;
        }
    }
    bench.plugin.setParameter(fitControl, fitBefore, error);
    finishedFrameCost(bench);
}

/// What this machine charges for memory a process writes for the first time.
struct FirstTouchCharge {
    double mebibytes = 0;    ///< size of the fresh mapping
    double firstCpu = 0;     ///< processor seconds of the first write over it (page faults included)
    double againCpu = 0;     ///< processor seconds of writing it again
    /// Processor seconds the first touch adds per MiB, beyond the writes themselves.
    double chargePerMiB() const { return mebibytes > 0 ? std::max(0.0, firstCpu - againCpu) / mebibytes : 0.0; }
};

/// First and second writes over a few MiB of freshly mapped memory, the
/// cheapest of five tries; the difference is the machine's price for new pages.
FirstTouchCharge measureFirstTouch()
{
    constexpr size_t bytes = size_t{8} << 20;
    FirstTouchCharge best;
    best.mebibytes = static_cast<double>(bytes) / (1 << 20);
    best.firstCpu = 1e9;
    for (int attempt = 0; attempt < 5; ++attempt) {
        void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            break;
        auto* memory = static_cast<volatile unsigned char*>(mapped);
        const double firstStart = benchfx::threadCpuSeconds();
        std::memset(mapped, 1, bytes);
        const double first = benchfx::threadCpuSeconds() - firstStart;
        const double againStart = benchfx::threadCpuSeconds();
        std::memset(mapped, 2, bytes);
        const double again = benchfx::threadCpuSeconds() - againStart;
        memory[bytes - 1] = memory[0];   // the writes stay
        munmap(mapped, bytes);
        if (first < best.firstCpu) {
            best.firstCpu = first;
            best.againCpu = again;
        }
    }
    std::printf("\nFirst touch of fresh memory on this machine (%.0f MiB mapped anew, best of 5): first write %.1f ms,"
                " the same write again %.1f ms of processor time: %.2f ms per MiB for new pages\n",
                best.mebibytes, 1e3 * best.firstCpu, 1e3 * best.againCpu, 1e3 * best.chargePerMiB());
    return best;
}

/// Prints each face's first switch beside what first touching its decoded
/// pixels costs on this machine; returns the largest remainder, in seconds.
double reportFirstSwitchesBesideFirstTouch(const std::vector<double>& firstSwitchCpu, const FirstTouchCharge& charge)
{
    std::printf("  first switches beside this machine's first-touch charge for the face's decoded pixels (RGBA):\n");
    std::printf("  %-5s %12s %14s %22s %18s\n", "face", "pixels MiB", "first touch ms", "first switch cpu ms",
                "beyond touch ms");
    double worst = 0;
    for (size_t face = 1; face < firstSwitchCpu.size(); ++face) {
        const fonts::FontFace& record = fonts::fontFace(static_cast<int>(face));
        const double mebibytes =
            4.0 * static_cast<double>(record.atlasWidth) * static_cast<double>(record.atlasHeight) / (1 << 20);
        const double touch = mebibytes * charge.chargePerMiB();
        const double beyond = firstSwitchCpu[face] - touch;
        worst = std::max(worst, beyond);
        std::printf("  %-5zu %12.1f %14.1f %22.1f %18.1f\n", face, mebibytes, 1e3 * touch, 1e3 * firstSwitchCpu[face],
                    1e3 * beyond);
    }
    return worst;
}

/// Figures of one shading plan at one size.
struct PlanFigures {
    int width = 0;              ///< output size
    int height = 0;             ///< output size
    double wallRatio = 0;       ///< effect / pass-through, wall time
    double cpuRatio = 0;        ///< effect / pass-through, processor time
    double processCpu = 0;      ///< processor seconds per frame, every thread
    double insideCall = 0;      ///< wall seconds per frame inside the host's call
    double threadCpu = 0;       ///< processor seconds per frame of the host's thread inside the call
    double drawCalls = 0;       ///< draw calls per frame
};

/// The shading plans in the order they are run and reported.
const char* const shadingPlans[] = {"trimmed", "whole"};
constexpr size_t shadingPlanCount = sizeof shadingPlans / sizeof shadingPlans[0];

/// Both plans at both sizes, as measured through the module.
struct PlanResults {
    bool measured = false;                                   ///< the comparison ran to its end
    PlanFigures figures[shadingPlanCount][3];                ///< per plan: 1920x1080, 3840x2160, 320x180
};

/// One shading plan's own copy of the module in its own host. The module
/// reads FXQOR_SHADING_PLAN once per process; a copy under another path is
/// loaded as a module of its own, with a setting of its own.
struct PlanRun {
    const char* plan = nullptr;   ///< FXQOR_SHADING_PLAN for this copy
    std::string modulePath;       ///< the copy
    Bench bench;                  ///< its host and pass-through
    FrameTotals totals;           ///< its frames at the size being measured
};

bool startPlanRun(PlanRun& run, const BenchOptions& options, std::string& error)
{
    namespace fs = std::filesystem;
    run.modulePath = (fs::temp_directory_path() / ("effect_frame_bench_" + std::to_string(getpid()) + "_" +
                                                   run.plan + ".so"))
                         .string();
    std::error_code copyError;
    fs::copy_file(options.modulePath, run.modulePath, fs::copy_options::overwrite_existing, copyError);
    if (copyError) {
        error = "cannot copy the module to " + run.modulePath + ": " + copyError.message();
        return false;
    }
    setenv("FXQOR_SHADING_PLAN", run.plan, 1);
    run.bench.plugin.strict = false;
    const bool started = run.bench.plugin.attachGl(1920, 1080, error) &&
                         run.bench.plugin.load(run.modulePath, error) && run.bench.plugin.instantiate(error) &&
                         run.bench.reference.create(error);
    if (!started)
        return false;
    run.bench.width = 1920;
    run.bench.height = 1080;
    run.bench.plugin.setInput(host::makeCameraStandIn(1920, 1080));
    std::vector<host::ParameterAssignment> assignments;
    return render::resolveSettings(run.bench.plugin.metadata().parameters, options.settings, assignments, error) &&
           render::applyAssignments(run.bench.plugin, assignments, error);
}

void stopPlanRun(PlanRun& run)
{
    run.bench.reference.release();
    run.bench.plugin.unload();
    std::error_code ignored;
    std::filesystem::remove(run.modulePath, ignored);
}

/// Both plans against the pass-through at one size, interleaved in rounds.
bool comparePlansAtSize(std::array<PlanRun, shadingPlanCount>& runs, int width, int height, int frames,
                        PlanResults& results, int sizeIndex)
{
    FrameTotals reference;
    for (PlanRun& run : runs) {
        FrameTotals warmUp;
        if (!resizeTo(run.bench, width, height) || !runBlock(run.bench, true, 5, warmUp))
            return false;
        run.totals = FrameTotals();
    }
    runBlock(runs[0].bench, false, 5, reference);
    reference = FrameTotals();
    constexpr int rounds = 4;
    const int perRound = std::max(1, frames / rounds);
    for (int round = 0; round < rounds; ++round) {
        for (PlanRun& run : runs) {
            if (!runBlock(run.bench, true, perRound, run.totals))
                return false;
        }
        runBlock(runs[0].bench, false, perRound, reference);
    }
    std::printf("\n%dx%d, %d frames each, interleaved in %d rounds\n", width, height, reference.frames, rounds);
    std::printf("  %-22s %8s %14s %10s %10s %12s %12s %12s\n", "", "fps", "processor ms", "/ copy", "/ copy wall",
                "ms in call", "thread CPU", "draw calls");
    auto row = [](const std::string& name, const FrameTotals& t, const FrameTotals& copy) {
        std::printf("  %-22s %8.1f %14.2f %10.2f %10.2f %12.3f %12.3f %12.1f\n", name.c_str(), t.frames / t.wall,
                    1e3 * t.processCpu / t.frames, (t.processCpu / t.frames) / (copy.processCpu / copy.frames),
                    (t.wall / t.frames) / (copy.wall / copy.frames), 1e3 * t.insideCall / t.frames,
                    1e3 * t.threadCpu / t.frames, static_cast<double>(t.drawCalls) / t.frames);
    };
    for (size_t plan = 0; plan < runs.size(); ++plan) {
        const FrameTotals& t = runs[plan].totals;
        row(std::string("plan ") + runs[plan].plan, t, reference);
        PlanFigures& figures = results.figures[plan][sizeIndex];
        figures.width = width;
        figures.height = height;
        figures.wallRatio = (t.wall / t.frames) / (reference.wall / reference.frames);
        figures.cpuRatio = (t.processCpu / t.frames) / (reference.processCpu / reference.frames);
        figures.processCpu = t.processCpu / t.frames;
        figures.insideCall = t.insideCall / t.frames;
        figures.threadCpu = t.threadCpu / t.frames;
        figures.drawCalls = static_cast<double>(t.drawCalls) / t.frames;
    }
    row("pass-through (copy)", reference, reference);
    return true;
}

/// Each shading plan through its own copy of the module, at 1920x1080 and
/// 3840x2160, and at 320x180, where what the rasteriser does per pixel on the
/// host's thread (binning) is small and the call's fixed costs show; the
/// environment's FXQOR_SHADING_PLAN is put back afterwards. The copies stay
/// loaded until stopPlanRun.
PlanResults measureShadingPlans(const BenchOptions& options, std::array<PlanRun, shadingPlanCount>& runs)
{
    PlanResults results;
    const char* const setBefore = std::getenv("FXQOR_SHADING_PLAN");
    const std::string before = setBefore != nullptr ? setBefore : "";
    std::printf("\nShading plans side by side (FXQOR_SHADING_PLAN per copy of the module; draw calls are the"
                " module's glDrawArrays calls inside FF_PROCESS_OPENGL)\n");
    std::string error;
    bool started = true;
    for (size_t plan = 0; plan < runs.size() && started; ++plan) {
        runs[plan].plan = shadingPlans[plan];
        started = startPlanRun(runs[plan], options, error);
    }
    if (setBefore != nullptr)
        setenv("FXQOR_SHADING_PLAN", before.c_str(), 1);
    else
        unsetenv("FXQOR_SHADING_PLAN");
    if (!started)
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
    results.measured = started && comparePlansAtSize(runs, 1920, 1080, options.frames, results, 0) &&
                       comparePlansAtSize(runs, 3840, 2160, std::max(4, options.frames / 3), results, 1) &&
                       comparePlansAtSize(runs, 320, 180, options.frames, results, 2);
    return results;
}

/// A word for the shell, in single quotes.
std::string shellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// The two plans measured by this program run again with --plans-only: a
/// process of its own, whose memory and rasteriser state the other
/// measurements of this run have not touched. Its report is copied here.
bool measurePlansInProcessOfTheirOwn(const BenchOptions& options)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return false;
    std::string command = shellQuoted(std::string(self, static_cast<size_t>(length))) + " --plans-only --module " +
                          shellQuoted(options.modulePath) + " --frames " + std::to_string(options.frames);
    for (const std::string& setting : options.settings)
        command += " --set " + shellQuoted(setting);
    std::fflush(stdout);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return false;
    char line[1024];
    while (std::fgets(line, sizeof line, child) != nullptr)
        std::fputs(line, stdout);
    return pclose(child) == 0;
}

/// The targets of the two plans at 1920x1080.
void reportPlanTargets(const PlanResults& results)
{
    if (!results.measured) {
        std::printf("  shading plans: not measured: MISSED\n");
        return;
    }
    const PlanFigures& trimmed = results.figures[0][0];
    const PlanFigures& whole = results.figures[1][0];
    std::printf("  trimmed plan, effect / pass-through at 1920x1080: %.2f wall, %.2f processor time (at most %.1f):"
                " %s\n",
                trimmed.wallRatio, trimmed.cpuRatio, targetEffectRatio,
                verdict(trimmed.wallRatio <= targetEffectRatio && trimmed.cpuRatio <= targetEffectRatio));
    std::printf("  whole-quad plan, draw calls per frame at 1920x1080: %.1f (at most %.0f): %s\n", whole.drawCalls,
                targetWholeDrawCalls, verdict(whole.drawCalls <= targetWholeDrawCalls));
    std::printf("  whole-quad plan, time inside the host's call at 1920x1080: %.3f ms (at most %.1f ms): %s\n",
                1e3 * whole.insideCall, 1e3 * targetWholeInCall, verdict(whole.insideCall <= targetWholeInCall));
}


int run(const BenchOptions& options)
{
    setenv("FXQOR_FIXED_DT", "0.016666666666666666", 1);
    // A face made from "Font File" (--set) is waited for by the frame that sees it, so that
    // every measured frame shows it.
    setenv("FXQOR_WAIT_FOR_FONT_FILES", "1", 1);
    if (options.coldShaderCache)
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    host::GlContext context;
    std::string error;
    if (!context.create(error) || gl::loadGlFunctions() != 0) {
        std::fprintf(stderr, "effect_frame_bench: no GL context: %s\n", error.c_str());
        return 1;
    }
    std::printf("Renderer: %s\n", context.describe().c_str());
    std::printf("Mesa's on-disk shader cache: %s\n", options.coldShaderCache ? "off" : "as the environment has it");

    Bench bench;
    // The contract checks build strings; a host does not make them.
    bench.plugin.strict = false;
    if (!bench.plugin.attachGl(1920, 1080, error) || !bench.plugin.load(options.modulePath, error)) {
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
        bench.plugin.unload();
        return 1;
    }
    // A host has compiled shaders of its own before an effect arrives: the
    // pass-through's program pays for the first use of the GLSL compiler in
    // this process, so that the instantiation is timed as a host sees it.
    if (!bench.reference.create(error)) {
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
        bench.plugin.unload();
        return 1;
    }
    bench.programsBefore = liveProgramCount();
    StartUp startUp;
    {
        const double wallStart = benchfx::wallSeconds();
        const double cpuStart = benchfx::processCpuSeconds();
        const bool instantiated = bench.plugin.instantiate(error);
        glFinish();
        startUp.instantiation.wall = benchfx::wallSeconds() - wallStart;
        startUp.instantiation.processCpu = benchfx::processCpuSeconds() - cpuStart;
        if (!instantiated) {
            std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
            bench.plugin.unload();
            return 1;
        }
    }
    bench.width = 1920;
    bench.height = 1080;
    const std::vector<host::ParameterInfo>& parameters = bench.plugin.metadata().parameters;
    bench.fontControl = static_cast<uint32_t>(host::findParameter(parameters, "Font"));
    bench.namesControl = static_cast<uint32_t>(host::findParameter(parameters, "Names"));
    bench.defaultNames = parameters[bench.namesControl].defaultText;
    bench.plugin.setInput(host::makeCameraStandIn(1920, 1080));
    std::vector<host::ParameterAssignment> assignments;
    if (!render::resolveSettings(parameters, options.settings, assignments, error) ||
        !render::applyAssignments(bench.plugin, assignments, error)) {
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
        bench.plugin.unload();
        return 2;
    }
    std::printf("Peak resident memory before the first frame (VmHWM): %.1f MiB\n", benchfx::peakResidentKiB() / 1024.0);

    startUp.firstFrame = finishedFrameCost(bench);
    startUp.secondFrame = finishedFrameCost(bench);
    startUp.programsAtStart = liveProgramCount() - bench.programsBefore;
    const FrameCost& firstFrame = startUp.firstFrame;
    const uint64_t firstFrameAllocations = firstFrame.allocations;

    uint64_t allocationsHd = 0;
    uint64_t allocations4k = 0;
    double ratioHd = 0;
    double cpuRatioHd = 0;
    double ratio4k = 0;
    double cpuRatio4k = 0;
    if (options.startUpOnly) {
        std::printf("\nA new instance at 1920x1080\n");
        reportStartUp(startUp);
        bench.reference.release();
        bench.plugin.unload();
        context.release();
        return 0;
    }
    if (options.check) {
        const int status = checkAllocations(bench);
        bench.reference.release();
        bench.plugin.unload();
        context.release();
        return status;
    }
    if (options.passesOnly) {
        benchfx::StepsSetup setup;
        setup.inputTexture = bench.plugin.inputTexture();
        setup.settings = assignments;
        benchfx::FrameSteps trimmed;
        benchfx::FrameSteps whole;
        FrameTotals reference;
        runBlock(bench, false, options.frames / 2, reference);
        const bool measured = benchfx::measurePassCosts(setup, options.frames, trimmed, whole, error);
        runBlock(bench, false, options.frames / 2, reference);
        if (measured)
            reportPassCosts(whole, trimmed, reference);
        else
            std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());
        bench.reference.release();
        bench.plugin.unload();
        context.release();
        return measured ? 0 : 1;
    }
    if (options.plansOnly) {
        std::array<PlanRun, shadingPlanCount> planRuns;
        const PlanResults plans = measureShadingPlans(options, planRuns);
        for (PlanRun& run : planRuns)
            stopPlanRun(run);
        bench.reference.release();
        bench.plugin.unload();
        context.release();
        std::printf("\nTargets:\n");
        reportPlanTargets(plans);
        return plans.measured ? 0 : 1;
    }
    if (options.looksOnly) {
        const double worstLook = compareLooks(bench, options.frames / 3, startUp);
        bench.reference.release();
        bench.plugin.unload();
        context.release();
        return worstLook >= 0 ? 0 : 1;
    }
    if (options.compareOnly) {
        const bool compared = compareAtSize(bench, 1920, 1080, options.frames, allocationsHd, ratioHd, cpuRatioHd);
        bench.reference.release();
        bench.plugin.unload();
        context.release();
        return compared ? 0 : 1;
    }
    if (!compareAtSize(bench, 1920, 1080, options.frames, allocationsHd, ratioHd, cpuRatioHd) ||
        !compareAtSize(bench, 3840, 2160, std::max(4, options.frames / 3), allocations4k, ratio4k, cpuRatio4k)) {
        bench.plugin.unload();
        return 1;
    }
    const double worstLook = compareLooks(bench, options.frames / 3, startUp);
    if (worstLook < 0) {
        bench.plugin.unload();
        return 1;
    }
    double worstCached = 0;
    std::vector<double> firstSwitchCpu;
    const FirstTouchCharge firstTouch = measureFirstTouch();
    measureFontSwitches(bench, firstFrame.wall, firstFrameAllocations, worstCached, firstSwitchCpu);
    const double worstFirstSwitchBeyondTouch = reportFirstSwitchesBesideFirstTouch(firstSwitchCpu, firstTouch);

    uint64_t longAllocations = 0;
    uint64_t firstLongAllocations = 0;
    measureLongNames(bench, longAllocations, firstLongAllocations);
    // A new name's list and the growth of the vertex storage are the module's
    // own C++ allocations: seeing them counted shows it uses this program's operator new.
    std::printf("  module allocations seen by this program's counting operator new: %s\n",
                firstLongAllocations > 0 ? "yes" : "NO");

    const bool plansMeasured = measurePlansInProcessOfTheirOwn(options);

    std::printf("\nNames file at 1920x1080 (a list of just under 1 MiB, changed on disk while followed)\n");
    const NamesFileCost namesFile = measureNamesFile(bench);
    reportNamesFile(namesFile);

    // The same effect built into this program, its steps timed one by one
    // (its caches are this program's, apart from the module's).
    const std::vector<benchfx::FaceCosts> faces = benchfx::measureFaceDecoding();
    const double worstDecode = reportFaceDecoding(faces);
    benchfx::StepsSetup setup;
    setup.inputTexture = bench.plugin.inputTexture();
    setup.settings = assignments;
    benchfx::FirstFrameParts parts;
    benchfx::FrameSteps trimmed;
    benchfx::FrameSteps whole;
    FrameTotals reference;
    bool stepsDone = benchfx::measureFirstFrame(setup, parts, error);
    if (stepsDone)
        reportFirstFrame(parts, faces.front(), startUp);
    runBlock(bench, false, options.frames / 2, reference);
    stepsDone = stepsDone && benchfx::measurePassCosts(setup, options.frames, trimmed, whole, error);
    runBlock(bench, false, options.frames / 2, reference);
    if (stepsDone)
        reportPassCosts(whole, trimmed, reference);
    else
        std::fprintf(stderr, "effect_frame_bench: %s\n", error.c_str());

    bench.reference.release();
    bench.plugin.unload();
    context.release();

    const uint64_t steadyAllocations = allocationsHd + allocations4k + longAllocations + namesFile.steadyAllocations;
    const double namesFileExtra = namesFile.arrivalWall - namesFile.steadyWall;
    std::printf("\nTargets:\n");
    std::printf("  effect / pass-through at 1920x1080: %.2f wall, %.2f processor time (at most %.1f): %s\n", ratioHd,
                cpuRatioHd, targetEffectRatio, verdict(ratioHd <= targetEffectRatio && cpuRatioHd <= targetEffectRatio));
    std::printf("  shading plans: %s (their targets: in their own process's report, above)\n",
                plansMeasured ? "measured" : "FAILED");
    std::printf("  every look, effect / pass-through at 1920x1080: at most %.2f (at most %.1f): %s\n", worstLook,
                targetLookRatio, verdict(worstLook <= targetLookRatio));
    std::printf("  slowest atlas decode: %.1f ms processor time (at most %.0f ms): %s\n", 1e3 * worstDecode,
                1e3 * targetDecodeSeconds, verdict(worstDecode <= targetDecodeSeconds));
    std::printf("  first switch to a face, extra processor time beyond this machine's first touch of its pixels:"
                " at most %.1f ms (at most %.1f ms): %s\n",
                1e3 * worstFirstSwitchBeyondTouch, 1e3 * frameBudget60,
                verdict(worstFirstSwitchBeyondTouch <= frameBudget60));
    std::printf("  switch back to a decoded face, extra wall time: at most %.1f ms (at most %.1f ms): %s\n",
                1e3 * worstCached, 1e3 * frameBudget60, verdict(worstCached <= frameBudget60));
    std::printf("  a changed 1 MiB names file, extra wall time of the frame it arrives on: %.1f ms (at most %.1f ms): %s\n",
                1e3 * namesFileExtra, 1e3 * frameBudget60, verdict(namesFile.measured && namesFileExtra <= frameBudget60));
    std::printf("  heap allocations in steady frames: %llu (none): %s\n",
                static_cast<unsigned long long>(steadyAllocations), verdict(steadyAllocations == 0));
    return stepsDone ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    BenchOptions options;
    if (!parseOptions(argc, argv, options))
        return 2;
    return run(options);
}
