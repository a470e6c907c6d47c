#pragma once
// What a fuzz target does when a property it checks does not hold: say which
// one and abort, so libFuzzer records the input as a crash.

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

/// Aborts with `what` on standard error when `holds` is false.
inline void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

} // namespace fuzzcheck
