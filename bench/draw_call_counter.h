#pragma once
// Counts the glDrawArrays calls made in this process, those of a module
// loaded with dlopen included. The program defines glDrawArrays itself and
// exports it, so the dynamic linker binds the module's calls to this
// definition, which counts and forwards to the system's GL library.

#include <cstdint>

namespace benchfx {

/// glDrawArrays calls so far, in any thread.
uint64_t drawCallCount();

} // namespace benchfx
