#include "fx/frame_clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace fx {

namespace {

constexpr double firstStep = 1.0 / 60.0;
constexpr double longestStep = 0.1;

// Read once per process. The flag, not a value of the setting, says whether it
// was read: any number may be set, -2 included.
bool fixedStepRead = false;
double fixedStep = -1.0;   // -1 absent, else the parsed value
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
    // The host's locale must not matter: under a decimal comma, strtod would
    // read "0.02" as 0. from_chars always reads a decimal point.
    const char* first = text;
    const char* const last = text + std::strlen(text);
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return 0.0;
    }
    const bool negative = first != last && *first == '-';
    double value = 0.0;
    const std::from_chars_result parsed = std::from_chars(first, last, value);
    if (parsed.ec == std::errc::invalid_argument)
        return 0.0;
    if (parsed.ec == std::errc::result_out_of_range) {
        // Beyond double's range: as the C library does, a huge number reads as
        // infinity and a tiny one (negative exponent) as 0.
        const char* exponent = std::find_if(first, parsed.ptr, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = exponent != parsed.ptr && exponent + 1 != parsed.ptr && exponent[1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        if (negative)
            value = -value;
    }
    return value;
}

double fixedStepSetting()
{
    if (!fixedStepRead) {
        fixedStep = parseFixedStep(std::getenv("FXQOR_FIXED_DT"));
        fixedStepRead = true;
    }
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
    fixedStepRead = false;
    fixedStep = -1.0;
}

} // namespace fx
