/*
 * Windows implementation of the module loader: it loads the library, finds its two exports and
 * unloads it again. The members are filled only after plugMain has been found, so a failed open
 * leaves the object closed. Opening again first closes the previous module, and so does
 * destruction.
 */
#include "host/plugin_module.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace host {

namespace {

std::string lastErrorText()
{
    // Read first, because later API calls may replace the thread's last error code.
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : "";
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, which has to be given
    // back with LocalFree.
    if (text != nullptr)
        LocalFree(text);
    // System messages end in a line break, which would split the one-line error.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return "error " + std::to_string(code) + (message.empty() ? "" : " (" + message + ")");
}

} // namespace

PluginModule::~PluginModule()
{
    close();
}

bool PluginModule::open(const std::string& path, std::string& error)
{
    close();
    // The altered search path lets the module's own folder resolve its
    // dependencies, the way hosts load plug-ins from a plug-in folder.
    // It needs a full path, so a relative one is completed first.
    char fullPath[MAX_PATH * 4] = {};
    const DWORD fullLength = GetFullPathNameA(path.c_str(), sizeof fullPath, fullPath, nullptr);
    // The call returns 0 on failure and the needed size when the buffer is too small, so only a
    // length below the buffer size means a complete path. Otherwise the path is tried as given.
    const char* loadPath = fullLength > 0 && fullLength < sizeof fullPath ? fullPath : path.c_str();
    HMODULE handle = LoadLibraryExA(loadPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle == nullptr) {
        error = "cannot load module " + path + ": " + lastErrorText();
        return false;
    }
    FARPROC entry = GetProcAddress(handle, "plugMain");
    if (entry == nullptr) {
        FreeLibrary(handle);
        error = "module " + path + " does not export plugMain (not an FFGL plug-in)";
        return false;
    }
    library = handle;
    plugMain = reinterpret_cast<ffgl::PlugMainFn>(reinterpret_cast<void*>(entry));
    // This export is optional: a null result is stored and open still succeeds.
    setLogCallback = reinterpret_cast<ffgl::SetLogCallbackFn>(
        reinterpret_cast<void*>(GetProcAddress(handle, "SetLogCallback")));
    return true;
}

void PluginModule::close()
{
    if (library == nullptr)
        return;
    FreeLibrary(static_cast<HMODULE>(library));
    library = nullptr;
    plugMain = nullptr;
    setLogCallback = nullptr;
}

} // namespace host
