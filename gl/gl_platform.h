#pragma once
// The three operations of the system's GL that entry-point resolution needs.
// On Windows they are wglGetProcAddress, LoadLibraryExA of opengl32.dll from
// the system directory and GetProcAddress; on Linux the GLVND equivalents.

namespace gl {

/// Platform operations used to resolve GL entry points; plain function pointers so tests can fake them.
struct GlPlatform {
    void* (*contextProcAddress)(const char* name);              ///< resolve a name in the current context
    void* (*openSystemLibrary)();                                ///< load the system GL library, null on failure
    void* (*librarySymbol)(void* library, const char* name);    ///< look a name up in that library's exports
};

/// The real operations of the platform the module was built for.
const GlPlatform& systemGlPlatform();

} // namespace gl
