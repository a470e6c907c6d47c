#include "tests/support/library_allocation_counter.h"

#include <cstddef>

// glibc's own allocator, which the replacements below hand every call to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Plain data in the program's own thread storage: reading it allocates nothing.
thread_local uint64_t allocations = 0;

} // namespace

namespace testalloc {

uint64_t libraryAllocationCount()
{
    return allocations;
}

} // namespace testalloc

// The program's definitions take the place of glibc's for every library of
// the process (glibc supports replacing them).
extern "C" {

void* malloc(std::size_t size)
{
    ++allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    ++allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    ++allocations;
    return __libc_realloc(block, size);
}

void free(void* block)
{
    __libc_free(block);
}

} // extern "C"
