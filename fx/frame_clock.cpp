#include "fx/frame_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace fx {

namespace {

constexpr double firstStep = 1.0 / 60.0;
constexpr double longestStep = 0.1;

double fixedStep = -2.0;   // -2 not yet read, -1 absent, else the parsed value
double (*testClock)() = nullptr;

int64_t steadyNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

double monotonicSeconds()
{
    if (testClock != nullptr)
        return testClock();
    static std::once_flag once;
    static int64_t zero = 0;
    std::call_once(once, [] { zero = steadyNanoseconds(); });
    return static_cast<double>(steadyNanoseconds() - zero) * 1e-9;
}

double parseFixedStep(const char* text)
{
    if (text == nullptr)
        return -1.0;
    return std::strtod(text, nullptr);
}

double fixedStepSetting()
{
    if (fixedStep == -2.0)
        fixedStep = parseFixedStep(std::getenv("FXQOR_FIXED_DT"));
    return fixedStep;
}

double frameStep(double now, double& lastClock)
{
    const double setting = fixedStepSetting();
    if (setting > 0.0) {
        lastClock = now;
        return std::min(setting, longestStep);
    }
    if (lastClock < 0.0) {
        lastClock = now;
        return firstStep;
    }
    const double step = now - lastClock;
    lastClock = now;
    if (!(step >= 0.0))
        return firstStep;
    return std::min(step, longestStep);
}

void setClockForTesting(double (*clock)())
{
    testClock = clock;
}

void resetFixedStepForTesting()
{
    fixedStep = -2.0;
}

} // namespace fx
