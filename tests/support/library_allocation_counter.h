#pragma once
// Counts the C library's allocations (malloc, calloc, realloc) made by the
// calling thread, the libraries' own included: HarfBuzz and FriBidi allocate
// with malloc, and operator new ends there too. Linking
// library_allocation_counter.cpp into a program replaces glibc's malloc
// family by wrappers around glibc's own, so it is for Linux programs built
// without sanitizers (which replace them too). bench/allocation_counter
// counts operator new alone, so that a frame is not charged with the GL
// driver's work.

#include <cstdint>

namespace testalloc {

/// malloc, calloc and realloc calls made by the calling thread so far.
uint64_t libraryAllocationCount();

} // namespace testalloc
