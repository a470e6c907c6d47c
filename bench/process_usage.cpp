/*
 * Takes readings from the system's processor-time clocks, the steady clock and /proc; the steady
 * clock's starting point is arbitrary, so only the difference of two wall readings means anything.
 */
#include "bench/process_usage.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace benchfx {

namespace {

double clockSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

double threadCpuSeconds()
{
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuSeconds()
{
    return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint64_t peakResidentKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The number is read after the six-character label, with blanks skipped and the unit
        // ignored: "VmHWM:  5120 kB" gives 5120. Without such a line the result stays 0.
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%llu", &kib);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

} // namespace benchfx
