#include "host/plugin_module.h"

#include <dlfcn.h>

namespace host {

PluginModule::~PluginModule()
{
    close();
}

bool PluginModule::open(const std::string& path, std::string& error)
{
    close();
    // RTLD_LOCAL keeps the module's symbols to itself, as a host loading
    // several plug-ins must; RTLD_NOW reports unresolved symbols here, not mid-frame.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        std::string reason = message != nullptr ? message : "";
        // dlerror starts with the path again; keep only the reason.
        if (reason.compare(0, path.size() + 2, path + ": ") == 0)
            reason.erase(0, path.size() + 2);
        error = "cannot load module " + path + ": " + (reason.empty() ? "unknown reason" : reason);
        return false;
    }
    void* entry = dlsym(handle, "plugMain");
    if (entry == nullptr) {
        dlclose(handle);
        error = "module " + path + " does not export plugMain (not an FFGL plug-in)";
        return false;
    }
    library = handle;
    plugMain = reinterpret_cast<ffgl::PlugMainFn>(entry);
    setLogCallback = reinterpret_cast<ffgl::SetLogCallbackFn>(dlsym(handle, "SetLogCallback"));
    return true;
}

void PluginModule::close()
{
    if (library == nullptr)
        return;
    dlclose(library);
    library = nullptr;
    plugMain = nullptr;
    setLogCallback = nullptr;
}

} // namespace host
