/*
 * Asks the operating system for the path of the running executable, cuts it after the last
 * separator and appends the module's file name to get the default module path. When the folder
 * cannot be found it is empty, and the default shrinks to the bare file name.
 */
#include "render/program_location.h"

#include <cstdlib>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace render {

std::string programFolder()
{
#if defined(_WIN32)
    char path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer size means the path was cut off, so it counts as unknown.
    if (length == 0 || length >= sizeof path)
        return {};
    std::string text(path, length);
    const size_t slash = text.find_last_of("\\/");
#else
    char path[4096] = {};
    // readlink writes no terminator, so the text is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string text(path, static_cast<size_t>(length));
    const size_t slash = text.find_last_of('/');
#endif
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

std::string defaultModulePath()
{
#if defined(_WIN32)
    return programFolder() + "VJQorFX_Lettora.dll";
#else
    return programFolder() + "VJQorFX_Lettora.so";
#endif
}

void setProcessEnvironment(const char* name, const std::string& value)
{
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

} // namespace render
