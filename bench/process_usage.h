#pragma once
// What the process has used so far: processor time of this thread and of
// the whole process, and its peak resident memory.

#include <cstdint>

namespace benchfx {

/// Processor time of the calling thread, seconds.
double threadCpuSeconds();
/// Processor time of every thread of the process (Mesa's llvmpipe workers included), seconds.
double processCpuSeconds();
/// Monotonic wall-clock time, seconds.
double wallSeconds();
/// Peak resident set size (VmHWM) in KiB; 0 when /proc is not there.
uint64_t peakResidentKiB();

} // namespace benchfx
