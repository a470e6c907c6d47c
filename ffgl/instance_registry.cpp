/*
 * Owns the module's plug-in objects: one prototype, created on demand, and the list of live GL
 * instances. Both come from the registered factory, but only instances receive their defaults
 * through the setters and go through InitGL. One mutex guards the prototype, the list and the GL
 * load flags. It is released before InitGL and DeInitGL run, so plug-in GL code does not execute
 * under it.
 */
#include "ffgl/instance_registry.h"

#include "ffgl/plugin_info.h"
#include "gl/gl_loader.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace ffgl {

namespace {

std::mutex registryMutex;
CFFGLPlugin* prototype = nullptr;
std::vector<CFFGLPlugin*> liveInstances;

// The entry points are resolved under the first context only: a failed load is
// not retried, and every later instantiation answers with the recorded outcome.
bool glLoadAttempted = false;
bool glLoadSucceeded = false;

CFFGLPlugin* createPluginObject()
{
    CFFGLPluginInfo* info = registeredPluginInfo();
    if (info == nullptr || info->factory() == nullptr)
        return nullptr;
    CFFGLPlugin* plugin = nullptr;
    // A factory may have stored an object before reporting failure, so it is deleted here; the
    // pointer starts as null, which makes the delete harmless if nothing was stored.
    if (info->factory()(&plugin) != FF_SUCCESS) {
        delete plugin;
        return nullptr;
    }
    return plugin;
}

void pushDefaults(CFFGLPlugin& plugin)
{
    // The setters' results are ignored, so a refused default does not stop the instantiation. The
    // loop bound guarantees that info is not null.
    for (uint32_t index = 0; index < plugin.GetNumParams(); ++index) {
        const ParamInfo* info = plugin.GetParamInfo(index);
        if (plugin.IsTextParam(index))
            plugin.SetTextParameter(index, info->defaultText.c_str());
        else
            plugin.SetFloatParameter(index, info->defaultValue);
    }
}

bool glFunctionsReady()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    if (!glLoadAttempted) {
        // Set before the load so that a failure also counts as the one attempt.
        glLoadAttempted = true;
        glLoadSucceeded = gl::loadGlFunctions() == 0;
    }
    return glLoadSucceeded;
}

} // namespace

FFResult initialisePlugin()
{
    return prototypePlugin() != nullptr ? FF_SUCCESS : FF_FAIL;
}

FFResult deinitialisePlugin()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    delete prototype;
    prototype = nullptr;
    return FF_SUCCESS;
}

CFFGLPlugin* prototypePlugin()
{
    // Held during creation so that two threads cannot both make a prototype. The mutex is not
    // recursive, so a factory must not call back into this registry.
    std::lock_guard<std::mutex> lock(registryMutex);
    if (prototype == nullptr)
        prototype = createPluginObject();
    return prototype;
}

CFFGLPlugin* instantiateGL(const FFGLViewportStruct& viewport)
{
    // Owned here until the registry holds it, so that a failure or an
    // exception (out of memory) on any step below leaves nothing behind.
    std::unique_ptr<CFFGLPlugin> plugin(createPluginObject());
    if (plugin == nullptr)
        return nullptr;
    // Runs before InitGL, so setters must not depend on GL objects created there.
    pushDefaults(*plugin);
    // A failed InitGL has released whatever GL objects it made.
    if (!glFunctionsReady() || plugin->InitGL(&viewport) != FF_SUCCESS)
        return nullptr;
    try {
        std::lock_guard<std::mutex> lock(registryMutex);
        liveInstances.push_back(plugin.get());
    } catch (...) {
        // Growing the list can throw after InitGL has succeeded. The unique_ptr would only delete
        // the object, so its GL objects are released explicitly first.
        plugin->DeInitGL();
        throw;
    }
    return plugin.release();
}

FFResult deinstantiateGL(void* instanceID)
{
    CFFGLPlugin* plugin = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        // The host's pointer is only compared, not dereferenced, so a stale or foreign value is
        // simply not found.
        auto found = std::find(liveInstances.begin(), liveInstances.end(), instanceID);
        if (found == liveInstances.end())
            return FF_FAIL;
        plugin = *found;
        // Removed from the list before teardown, so a repeated call with the same pointer answers
        // FF_FAIL instead of deleting twice.
        liveInstances.erase(found);
    }
    plugin->DeInitGL();
    delete plugin;
    return FF_SUCCESS;
}

CFFGLPlugin* liveInstance(void* instanceID)
{
    if (instanceID == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex);
    auto found = std::find(liveInstances.begin(), liveInstances.end(), instanceID);
    return found != liveInstances.end() ? *found : nullptr;
}

void resetGlLoadAttemptForTesting()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    glLoadAttempted = false;
    glLoadSucceeded = false;
}

} // namespace ffgl
