#pragma once
// A plug-in module loaded into the process: the shared library and its two
// FFGL exports.

#include "ffgl/ffgl_abi.h"

#include <string>

namespace host {

/// A loaded FFGL module (dlopen on Linux, LoadLibrary on Windows).
class PluginModule {
public:
    PluginModule() = default;
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    /// Loads the module at `path` and finds plugMain; on failure `error` names what was wrong.
    bool open(const std::string& path, std::string& error);
    /// Unloads the module; the caller has de-initialised the plug-in first.
    void close();
    /// True while a module with plugMain is loaded.
    bool isOpen() const { return library != nullptr; }

    /// The module's dispatch entry point, null when not loaded.
    ffgl::PlugMainFn plugMain = nullptr;
    /// The module's log-callback setter, null when it exports none.
    ffgl::SetLogCallbackFn setLogCallback = nullptr;

private:
    void* library = nullptr;   ///< platform library handle
};

} // namespace host
