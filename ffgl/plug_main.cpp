/*
 * Provides the module's two C entry points, plugMain for function codes and SetLogCallback for the
 * host's log function. dispatch first handles the codes that concern the module, object creation
 * and deletion, or visibility. Codes marked as carrying an instance then go to instanceCall once
 * the pointer is found in the registry, and the remainder goes to metadataCall.
 */
#include "ffgl/plug_main.h"

#include "ffgl/function_codes.h"
#include "ffgl/host_log.h"
#include "ffgl/host_results.h"
#include "ffgl/instance_calls.h"
#include "ffgl/instance_registry.h"
#include "ffgl/metadata_calls.h"
#include "ffgl/plugin_info.h"
#include "ffgl/thumbnail_call.h"

namespace ffgl {

namespace {

FFMixed instantiate(const FFGLViewportStruct* viewport)
{
    CFFGLPlugin* plugin = viewport != nullptr ? instantiateGL(*viewport) : nullptr;
    return plugin != nullptr ? pointerResult(plugin) : failResult();
}

// With an instance pointer: what that instance shows now. Without one: what a new
// instance starts with, which the prototype answers (it holds the defaults and never
// takes a write).
FFMixed parameterVisibility(uint32_t index, void* instanceID)
{
    // A non-null pointer that is not a live instance fails; it does not fall back to the
    // prototype, which would report the defaults as that instance's state.
    CFFGLPlugin* plugin = instanceID != nullptr ? liveInstance(instanceID) : prototypePlugin();
    if (plugin == nullptr || index >= plugin->GetNumParams())
        return failResult();
    return uintResult(plugin->GetParamVisibility(index) ? FF_TRUE : FF_FALSE);
}

FFMixed dispatch(uint32_t functionCode, FFMixed input, void* instanceID)
{
    switch (functionCode) {
    case FF_GET_INFO: {
        // Answered from the registered info alone, so a host can identify the plug-in without a
        // prototype being created.
        CFFGLPluginInfo* info = registeredPluginInfo();
        return info != nullptr ? pointerResult(info->info()) : failResult();
    }
    case FF_GET_EXTENDED_INFO: {
        CFFGLPluginInfo* info = registeredPluginInfo();
        return info != nullptr ? pointerResult(info->extendedInfo()) : failResult();
    }
    case FF_INITIALISE_V2:
        return uintResult(initialisePlugin());
    case FF_DEINITIALISE:
        return uintResult(deinitialisePlugin());
    case FF_GET_PLUGIN_SHORT_NAME:
        return pointerResult(nullptr);
    case FF_INSTANTIATE_GL:
        return instantiate(recordOf<FFGLViewportStruct>(input));
    case FF_DEINSTANTIATE_GL:
        // Passed on unresolved, because the registry looks the pointer up and removes it under a
        // single lock.
        return uintResult(deinstantiateGL(instanceID));
    case FF_GET_PARAMETER_VISIBILITY:
        return parameterVisibility(input.UIntValue, instanceID);
    case FF_GET_THUMBNAIL:
        return thumbnailCall(registeredPluginInfo(), static_cast<GetThumbnailStruct*>(input.PointerValue));
    case FF_GET_SEPARATOR_ELEMENT_INDEX:
        return failResult();
    default:
        break;
    }
    // Reached only by codes without a case above. A code missing from the table does not count as
    // carrying an instance, so it falls through to metadataCall and fails there.
    if (carriesInstance(functionCode)) {
        // A null, unknown or already deleted instance gives null here and answers FF_FAIL before
        // any method is called on it.
        CFFGLPlugin* plugin = liveInstance(instanceID);
        return plugin != nullptr ? instanceCall(functionCode, input, *plugin) : failResult();
    }
    return metadataCall(functionCode, input);
}

} // namespace

} // namespace ffgl

extern "C" {

FF_EXPORT ffgl::FFMixed FF_CALL plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, void* instanceID)
{
    // Nothing may escape into the host: an allocation failure deep inside a
    // call answers FF_FAIL like any other failure.
    try {
        return ffgl::dispatch(functionCode, inputValue, instanceID);
    } catch (...) {
        ffgl::FFMixed result;
        // Clears the whole union first, since UIntValue covers only 32 bits and the rest of a
        // 64-bit pointer would otherwise stay undefined.
        result.PointerValue = nullptr;
        result.UIntValue = ffgl::FF_FAIL;
        return result;
    }
}

FF_EXPORT void FF_CALL SetLogCallback(ffgl::LogFn log)
{
    ffgl::setHostLog(log);
}
}
