// A long show in one process: 10 000 frames on a small output with the names
// text, the font, the look, the transition and the mix cycling. Resident
// memory and the number of live GL objects must stay flat; both are printed
// at the start and at the end.
#include "stress_support.h"
#include "tests/stress/gl_object_census.h"

#include "host/plugin_host.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const bool fixedStep = [] {
    setenv("FXQOR_FIXED_DT", "0.02", 1);
    setenv("FXQOR_WAIT_FOR_LETTERS", "1", 1);
    return true;
}();

constexpr int frames = 10000;
constexpr int framesPerFont = 50;
// Memory is sampled at the same point of the font cycle each time, since a
// loaded atlas weighs several MiB; the first sample comes after one whole
// cycle, when every font, look and transition has been used.
constexpr int fontCycle = 12 * framesPerFont;
constexpr int warmUpFrames = fontCycle;
constexpr int readingsPerSample = 3;
constexpr double allowedGrowthMiB = 8.0;
constexpr double allowedHeapGrowthMiB = 4.0;

/// Resident set size of this process in MiB, from /proc/self/statm, after the
/// allocator has handed its free pages back (else freed atlas pixels linger in
/// the sample as noise of tens of MiB).
double residentMiB()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Bytes the C allocator has handed out and not yet been given back, in MiB.
double heapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

class Soak : public testgl::GlTest {};

TEST_F(Soak, TenThousandFramesStayFlat)
{
    ASSERT_TRUE(fixedStep);
    host::PluginHost host;
    std::string error;
    ASSERT_TRUE(host.load(LETTORA_MODULE_PATH, error)) << error;
    ASSERT_TRUE(host.attachGl(96, 48, error)) << error;
    host.setInput(stress::testPicture(64, 32));
    ASSERT_TRUE(host.instantiate(error)) << error;
    auto set = [&host, &error](const std::string& name, const std::string& value) {
        ASSERT_TRUE(host.setParameterByName(name, value, error)) << error;
    };
    set("Change", "Every Beat");
    std::mt19937 random(7);

    std::vector<double> samples;
    std::vector<double> heapSamples;
    size_t startObjects = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 10 == 0)
            set("Names", stress::randomNamesText(random, 400));
        if (frame % framesPerFont == 0)
            set("Font", std::to_string((frame / framesPerFont) % 12));
        if (frame % 25 == 0)
            set("Look", std::to_string((frame / 25) % 10));
        if (frame % 40 == 0)
            set("Transition", std::to_string((frame / 40) % 5));
        if (frame % 30 == 0)
            set("Mix", (frame / 30) % 3 == 0 ? "0.6" : "1");
        ASSERT_TRUE(host.processFrame(error)) << error << " at frame " << frame;
        // The host keeps every line the module logs (the names with letters no face has
        // get one each); that is this host's memory, not the module's.
        if (frame % 10 == 9)
            host::clearPluginLogLines();
        // Each sample is the lowest of three readings on consecutive frames: the
        // driver's passing work once held 8 MiB at a sampling frame and let go
        // of it on the next, while a leak stays in all three readings.
        const int intoCycle = (frame + 1) % fontCycle;
        if (frame + 1 >= fontCycle && intoCycle < readingsPerSample) {
            if (intoCycle == 0) {
                samples.push_back(residentMiB());
                heapSamples.push_back(heapInUseMiB());
            } else {
                samples.back() = std::min(samples.back(), residentMiB());
                heapSamples.back() = std::min(heapSamples.back(), heapInUseMiB());
            }
        }
        if (frame + 1 == warmUpFrames)
            startObjects = stress::GlObjectCensus::take().total();
    }
    const size_t endObjects = stress::GlObjectCensus::take().total();
    ASSERT_GE(samples.size(), 2u);
    const double startMiB = samples.front();
    const double endMiB = samples.back();
    const double peakMiB = *std::max_element(samples.begin(), samples.end());
    std::printf("soak: %d frames; resident memory after %d frames %.1f MiB, after %d frames %.1f MiB "
                "(highest sample %.1f MiB); live GL objects %zu and %zu\n",
                frames, warmUpFrames, startMiB, static_cast<int>(samples.size()) * fontCycle, endMiB, peakMiB,
                startObjects, endObjects);
    std::printf("soak: resident MiB at every font cycle:");
    for (double sample : samples)
        std::printf(" %.1f", sample);
    std::printf("\nsoak: heap in use MiB at every font cycle:");
    for (double sample : heapSamples)
        std::printf(" %.2f", sample);
    std::printf("\n");
    RecordProperty("resident_start_kib", static_cast<int>(startMiB * 1024.0));
    RecordProperty("resident_end_kib", static_cast<int>(endMiB * 1024.0));
    RecordProperty("gl_objects_start", static_cast<int>(startObjects));
    RecordProperty("gl_objects_end", static_cast<int>(endObjects));
    EXPECT_EQ(endObjects, startObjects);
    EXPECT_LT(peakMiB - startMiB, allowedGrowthMiB);
    EXPECT_LT(*std::max_element(heapSamples.begin(), heapSamples.end()) - heapSamples.front(), allowedHeapGrowthMiB);
    for (const host::StateViolation& violation : host.violations())
        ADD_FAILURE() << host::describeViolation(violation);
    host.unload();
}

} // namespace
