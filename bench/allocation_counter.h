#pragma once
// Counts heap allocations made through operator new in this process, so a
// benchmark can report how many a frame makes.

#include <cstdint>

namespace benchalloc {

/// Allocations through operator new since the process started.
uint64_t allocationCount();

/// Allocations through operator new made by the calling thread since it started; a frame
/// counts its own, not those of a plug-in's worker reading a file meanwhile.
uint64_t threadAllocationCount();

} // namespace benchalloc
