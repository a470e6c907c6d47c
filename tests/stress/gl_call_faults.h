#pragma once
// Fault injection for in-process tests: routes some of the module's OpenGL
// entry points (the process-wide pointers the loader fills) through wrappers
// that count the calls and, on request, throw before one of them or fail it.
// The module cannot tell a wrapper from the driver, so every failure path is
// the real one; the driver itself never sees an exception. While a wrapped
// call is inside the driver, injected allocation failures are held back: the
// driver's own allocations are not ours to fail.

#include "gl/gl_api.h"
#include "tests/stress/failing_allocations.h"

#include <new>
#include <type_traits>
#include <vector>

namespace glfault {

/// What the wrapped calls do; reset by `Faults`.
struct Plan {
    int calls = 0;            ///< wrapped calls seen since the plan was set
    int throwAtCall = 0;      ///< this call (1-based) throws std::bad_alloc instead of reaching GL; 0 never
    int brokenShader = 0;     ///< this glShaderSource call (1-based) hands GL a source that does not compile; 0 never
    int shaderSources = 0;    ///< glShaderSource calls seen
    bool noBuffers = false;   ///< glGenBuffers hands out no names
    std::vector<const void*> trace;   ///< the pointer slot of each wrapped call, in order
};

inline Plan plan;

/// Counts a wrapped call and throws when the plan says so.
inline void enterCall(const void* slot)
{
    plan.trace.push_back(slot);
    plan.calls += 1;
    if (plan.calls == plan.throwAtCall)
        throw std::bad_alloc();
}

template <typename Function>
struct Wrapper;

/// The wrapper of one entry point: `Slot` is the address of its pointer.
template <typename Result, typename... Args>
struct Wrapper<Result(APIENTRY*)(Args...)> {
    using Function = Result(APIENTRY*)(Args...);

    template <Function* Slot>
    struct For {
        static inline Function real = nullptr;

        static Result APIENTRY call(Args... args)
        {
            const failalloc::DriverScope driver;   // the trace's own allocations are not the module's
            enterCall(Slot);
            return real(args...);
        }

        static void install()
        {
            real = *Slot;
            *Slot = &call;
        }

        static void remove() { *Slot = real; }
    };
};

template <auto& slot>
using WrapperOf = typename Wrapper<std::remove_reference_t<decltype(slot)>>::template For<&slot>;

inline PFNGLSHADERSOURCEPROC realShaderSource = nullptr;
inline PFNGLGENBUFFERSPROC realGenBuffers = nullptr;

inline void APIENTRY shaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
{
    const failalloc::DriverScope driver;
    enterCall(&glShaderSource);
    plan.shaderSources += 1;
    if (plan.shaderSources == plan.brokenShader) {
        const GLchar* broken = "#version 410 core\nthis does not compile\n";
        realShaderSource(shader, 1, &broken, nullptr);
        return;
    }
    realShaderSource(shader, count, strings, lengths);
}

inline void APIENTRY genBuffers(GLsizei count, GLuint* names)
{
    const failalloc::DriverScope driver;
    enterCall(&glGenBuffers);
    if (plan.noBuffers) {
        for (GLsizei i = 0; i < count; ++i)
            names[i] = 0;
        return;
    }
    realGenBuffers(count, names);
}

/// A set of wrappers installed and removed together.
template <typename... Wrappers>
struct WrapperSet {
    static void install() { (Wrappers::install(), ...); }
    static void remove() { (Wrappers::remove(), ...); }
};

/// Every entry point the module calls to create, build, bind and draw its objects.
using CountedCalls =
    WrapperSet<WrapperOf<glGenVertexArrays>, WrapperOf<glBindVertexArray>, WrapperOf<glBindBuffer>,
               WrapperOf<glBufferData>, WrapperOf<glBufferSubData>, WrapperOf<glEnableVertexAttribArray>,
               WrapperOf<glVertexAttribPointer>, WrapperOf<glCreateShader>, WrapperOf<glCompileShader>,
               WrapperOf<glGetShaderiv>, WrapperOf<glCreateProgram>, WrapperOf<glAttachShader>,
               WrapperOf<glBindFragDataLocation>, WrapperOf<glLinkProgram>, WrapperOf<glDetachShader>,
               WrapperOf<glDeleteShader>, WrapperOf<glGetProgramiv>, WrapperOf<glUseProgram>,
               WrapperOf<glGetUniformLocation>, WrapperOf<glUniform1i>, WrapperOf<glUniform1f>,
               WrapperOf<glUniform2f>, WrapperOf<glUniform3f>, WrapperOf<glActiveTexture>,
               WrapperOf<glBlendEquation>, WrapperOf<glBlendFuncSeparate>, WrapperOf<glBlendColor>,
               WrapperOf<glBindFramebuffer>, WrapperOf<glGenerateMipmap>>;

/// While it lives, the entry points that create, build, bind and draw the
/// module's objects run through the wrappers with `plan`. The entry points
/// must be loaded.
class Faults {
public:
    explicit Faults(const Plan& newPlan)
    {
        plan = newPlan;
        realShaderSource = glShaderSource;
        glShaderSource = shaderSource;
        realGenBuffers = glGenBuffers;
        glGenBuffers = genBuffers;
        CountedCalls::install();
    }

    ~Faults()
    {
        CountedCalls::remove();
        glGenBuffers = realGenBuffers;
        glShaderSource = realShaderSource;
        plan = Plan();
    }

    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;
};

} // namespace glfault
