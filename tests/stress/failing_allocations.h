#pragma once
// Out-of-memory injection for in-process tests: the test executable replaces
// the global operator new, and on request the n-th allocation made by the
// arming thread outside the OpenGL driver throws std::bad_alloc. It also
// counts the objects alive, so that a test can see what a failure left behind.

namespace failalloc {

/// From now on, counts the calling thread's allocations outside the driver;
/// the `failing`-th of them (1-based) throws std::bad_alloc. 0 only counts.
void arm(long failing);
/// Stops counting and failing; returns the allocations counted since `arm`.
long disarm();

/// Objects made with operator new and not deleted yet, by every thread.
long liveObjects();

/// Marks the calling thread as inside the OpenGL driver for its lifetime.
class DriverScope {
public:
    DriverScope();
    ~DriverScope();
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;
};

} // namespace failalloc
