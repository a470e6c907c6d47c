/*
 * Finds the running executable's folder, builds the module path from it, and reads the arguments
 * and sets environment values through the platform's own calls. When the folder cannot be found it
 * is an empty string, and the module path shrinks to a bare file name.
 */
#include "render/program_location.h"

#include <cstdlib>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace render {

std::string programFolder()
{
#if defined(_WIN32)
    char path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer size means the path was cut short, so it counts as unknown too.
    if (length == 0 || length >= sizeof path)
        return {};
    std::string text(path, length);
    const size_t slash = text.find_last_of("\\/");
#else
    char path[4096] = {};
    // readlink adds no terminating zero, so the text is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string text(path, static_cast<size_t>(length));
    const size_t slash = text.find_last_of('/');
#endif
    // The slash is kept so that a file name can be appended directly: /opt/bin/tool gives
    // /opt/bin/.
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

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
#if defined(_WIN32)
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr && count == argc) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            // The byte count includes the terminator, which the resize below drops; a failed
            // conversion ends as an empty argument.
            std::string text(bytes > 0 ? std::size_t(bytes) : 1, '\0');
            if (bytes > 0)
                WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &text[0], bytes, nullptr, nullptr);
            text.resize(text.size() - 1);
            arguments.push_back(std::move(text));
        }
        LocalFree(wide);
        return arguments;
    }
    if (wide != nullptr)
        LocalFree(wide);
#endif
    return std::vector<std::string>(argv, argv + argc);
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
