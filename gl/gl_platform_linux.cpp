#include "gl/gl_platform.h"

#include <dlfcn.h>

#include <mutex>

namespace gl {

namespace {

using ProcAddressFn = void* (*)(const char*);

// GLVND hands out dispatch stubs that follow whichever context is current on
// the thread, so EGL's lookup serves a GLX host too; GLX's lookup is the
// fall-back for systems without libEGL.
ProcAddressFn findProcAddressCall()
{
    if (void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL)) {
        if (void* call = dlsym(egl, "eglGetProcAddress"))
            return reinterpret_cast<ProcAddressFn>(call);
    }
    for (const char* library : {"libGLX.so.0", "libGL.so.1"}) {
        if (void* glx = dlopen(library, RTLD_NOW | RTLD_LOCAL)) {
            if (void* call = dlsym(glx, "glXGetProcAddressARB"))
                return reinterpret_cast<ProcAddressFn>(call);
        }
    }
    return nullptr;
}

void* contextProcAddress(const char* name)
{
    static std::once_flag once;
    static ProcAddressFn call = nullptr;
    std::call_once(once, [] { call = findProcAddressCall(); });
    return call != nullptr ? call(name) : nullptr;
}

void* openSystemLibrary()
{
    if (void* library = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_LOCAL))
        return library;
    return dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name)
{
    return dlsym(library, name);
}

const GlPlatform linuxPlatform = {contextProcAddress, openSystemLibrary, librarySymbol};

} // namespace

const GlPlatform& systemGlPlatform()
{
    return linuxPlatform;
}

} // namespace gl
