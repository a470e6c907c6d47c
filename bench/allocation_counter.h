#pragma once
// Counts heap allocations made through operator new in this process, so a
// benchmark can report how many a frame makes.

#include <cstdint>

namespace benchalloc {

/// Allocations through operator new since the process started.
uint64_t allocationCount();

} // namespace benchalloc
