#include "bench/draw_call_counter.h"

#include "gl/gl_api.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<uint64_t> drawCalls{0};

using DrawArrays = void(APIENTRY*)(GLenum mode, GLint first, GLsizei count);

DrawArrays systemDrawArrays()
{
    // The next definition after this program's in the lookup order: the GL library's.
    static const DrawArrays next = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    return next;
}

} // namespace

namespace benchfx {

uint64_t drawCallCount()
{
    return drawCalls.load(std::memory_order_relaxed);
}

} // namespace benchfx

// Visible by name although the build hides symbols by default: the dynamic
// linker can bind the module's calls only to an exported definition.
extern "C" __attribute__((visibility("default"))) void APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    drawCalls.fetch_add(1, std::memory_order_relaxed);
    systemDrawArrays()(mode, first, count);
}
