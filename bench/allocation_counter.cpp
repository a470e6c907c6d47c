#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> allocations{0};
// Plain data, so that reading it in operator new needs no initialisation of its own.
thread_local uint64_t threadAllocations = 0;

void count()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

void* countedAllocate(std::size_t size)
{
    count();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace benchalloc {

uint64_t allocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

uint64_t threadAllocationCount()
{
    return threadAllocations;
}

} // namespace benchalloc

// Replacing the global allocation functions routes every new in the
// benchmark binary, the library's vectors included, through the counter.
void* operator new(std::size_t size)
{
    return countedAllocate(size);
}

void* operator new[](std::size_t size)
{
    return countedAllocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
