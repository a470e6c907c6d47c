#include "gl/gl_platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace gl {

namespace {

void* contextProcAddress(const char* name)
{
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

void* openSystemLibrary()
{
    // Only from the system directory: a bare-name search would also look in the
    // host application's folder, where a planted opengl32.dll could be picked up.
    return reinterpret_cast<void*>(LoadLibraryExA("opengl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

void* librarySymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

const GlPlatform windowsPlatform = {contextProcAddress, openSystemLibrary, librarySymbol};

} // namespace

const GlPlatform& systemGlPlatform()
{
    return windowsPlatform;
}

} // namespace gl
