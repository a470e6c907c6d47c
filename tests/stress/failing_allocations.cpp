/*
 * Replaces the global operator new and delete so that a test can fail one chosen allocation and
 * count the objects alive. The replaced forms share `allocate` and `release`, which keep one
 * process-wide count in step. Arming is per thread, so `arm` and `disarm` must run on the thread
 * under test.
 */
#include "tests/stress/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Per thread: llvmpipe's own threads allocate too, and are never failed.
thread_local bool armed = false;
thread_local long failingAllocation = 0;
thread_local long allocations = 0;
// A depth, not a flag: leaving a nested scope must not resume counting inside the outer one.
thread_local int driverDepth = 0;

std::atomic<long> live{0};

void* allocate(std::size_t size)
{
    if (armed && driverDepth == 0) {
        allocations += 1;
        // Equality fails one allocation only: after arm(3) the third throws and the fourth
        // succeeds.
        if (allocations == failingAllocation)
            throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        live.fetch_add(1, std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}

void release(void* p)
{
    // Deleting null is legal and was never counted.
    if (p == nullptr)
        return;
    live.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace failalloc {

void arm(long failing)
{
    allocations = 0;
    failingAllocation = failing;
    armed = true;
}

long disarm()
{
    armed = false;
    failingAllocation = 0;
    return allocations;
}

long liveObjects()
{
    return live.load(std::memory_order_relaxed);
}

DriverScope::DriverScope()
{
    driverDepth += 1;
}

DriverScope::~DriverScope()
{
    driverDepth -= 1;
}

} // namespace failalloc

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

// A failed nothrow allocation answers null, as it does when memory runs out.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving this noexcept function would terminate the program.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
