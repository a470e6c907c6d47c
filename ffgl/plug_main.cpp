#include "ffgl/plug_main.h"

#include "ffgl/instance_registry.h"
#include "ffgl/plugin_info.h"

#include <algorithm>
#include <cstring>

namespace ffgl {

namespace {

LogFn storedLogCallback = nullptr;

FFMixed uintResult(uint32_t value)
{
    FFMixed result;
    result.PointerValue = nullptr;
    result.UIntValue = value;
    return result;
}

FFMixed pointerResult(const void* pointer)
{
    FFMixed result;
    result.PointerValue = const_cast<void*>(pointer);
    return result;
}

FFMixed failResult()
{
    return uintResult(FF_FAIL);
}

FFMixed floatResult(float value)
{
    return uintResult(floatBits(value));
}

template <typename Record>
const Record* recordOf(FFMixed input)
{
    return static_cast<const Record*>(input.PointerValue);
}

// Copies a text into a host buffer the way FF_GET_PARAM_GROUP asks: at most
// maxToWrite bytes and no terminator (the host clears its buffer first).
FFMixed copyToHostString(const GetStringStruct* request, const std::string& text)
{
    if (request == nullptr || request->stringStruct.address == nullptr || request->stringStruct.maxToWrite == 0)
        return failResult();
    const size_t count = std::min<size_t>(request->stringStruct.maxToWrite, text.size());
    std::memcpy(request->stringStruct.address, text.data(), count);
    return uintResult(FF_SUCCESS);
}

FFMixed pluginCapability(const CFFGLPlugin& plugin, uint32_t capability)
{
    switch (capability) {
    case FF_CAP_SET_TIME:
        return uintResult(plugin.GetTimeSupported() ? FF_TRUE : FF_FALSE);
    case FF_CAP_MINIMUM_INPUT_FRAMES:
        return uintResult(plugin.GetMinInputs());
    case FF_CAP_MAXIMUM_INPUT_FRAMES:
        return uintResult(plugin.GetMaxInputs());
    case FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION:
        return uintResult(plugin.GetTopLeftTextureOrientation() ? FF_TRUE : FF_FALSE);
    default:
        return uintResult(FF_FALSE);
    }
}

const ParamElement* elementOf(const CFFGLPlugin& plugin, const GetParameterElementStruct* request)
{
    if (request == nullptr)
        return nullptr;
    const ParamInfo* info = plugin.GetParamInfo(request->ParameterNumber);
    if (info == nullptr || info->type != FF_TYPE_OPTION || request->ElementNumber >= info->elements.size())
        return nullptr;
    return &info->elements[request->ElementNumber];
}

// Metadata codes, answered by the prototype.
FFMixed metadataCall(uint32_t functionCode, FFMixed input)
{
    CFFGLPlugin* prototype = prototypePlugin();
    if (prototype == nullptr)
        return failResult();
    const ParamInfo* info = prototype->GetParamInfo(input.UIntValue);
    switch (functionCode) {
    case FF_GET_NUM_PARAMETERS:
        return uintResult(prototype->GetNumParams());
    case FF_GET_PARAMETER_NAME:
        return info != nullptr ? pointerResult(info->name.c_str()) : failResult();
    case FF_GET_PARAMETER_DEFAULT:
        if (info == nullptr)
            return failResult();
        return prototype->IsTextParam(input.UIntValue) ? pointerResult(info->defaultText.c_str())
                                                        : floatResult(info->defaultValue);
    case FF_GET_PARAMETER_TYPE:
        return info != nullptr ? uintResult(info->type) : failResult();
    case FF_GET_PLUGIN_CAPS:
        return pluginCapability(*prototype, input.UIntValue);
    case FF_GET_NUM_PARAMETER_ELEMENTS:
        return info != nullptr ? uintResult(static_cast<uint32_t>(info->elements.size())) : failResult();
    case FF_GET_PARAMETER_USAGE:
        return info != nullptr ? uintResult(0) : failResult();
    case FF_GET_PARAMETER_VISIBILITY:
        return info != nullptr ? uintResult(1) : failResult();
    case FF_GET_NUM_ELEMENT_SEPARATORS:
        return info != nullptr ? uintResult(0) : failResult();
    case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
        return info != nullptr ? uintResult(0) : failResult();
    case FF_GET_PARAMETER_ELEMENT_NAME: {
        const ParamElement* element = elementOf(*prototype, recordOf<GetParameterElementStruct>(input));
        return element != nullptr ? pointerResult(element->name.c_str()) : failResult();
    }
    case FF_GET_PARAMETER_ELEMENT_VALUE: {
        const ParamElement* element = elementOf(*prototype, recordOf<GetParameterElementStruct>(input));
        return element != nullptr ? floatResult(element->value) : failResult();
    }
    case FF_GET_RANGE: {
        auto* request = static_cast<GetRangeStruct*>(input.PointerValue);
        const ParamInfo* ranged = request != nullptr ? prototype->GetParamInfo(request->parameterNumber) : nullptr;
        if (ranged == nullptr)
            return failResult();
        request->range.min = ranged->min;
        request->range.max = ranged->max;
        return uintResult(FF_SUCCESS);
    }
    case FF_GET_PARAM_GROUP:
    case FF_GET_PARAM_DISPLAY_NAME: {
        const auto* request = recordOf<GetStringStruct>(input);
        const ParamInfo* named = request != nullptr ? prototype->GetParamInfo(request->parameterNumber) : nullptr;
        if (named == nullptr)
            return failResult();
        return copyToHostString(request, functionCode == FF_GET_PARAM_GROUP ? named->group : named->name);
    }
    default:
        return failResult();
    }
}

FFMixed setParameter(CFFGLPlugin& plugin, const SetParameterStruct* request)
{
    if (request == nullptr)
        return failResult();
    const uint32_t index = request->ParameterNumber;
    if (plugin.IsTextParam(index))
        return uintResult(plugin.SetTextParameter(index, static_cast<const char*>(request->NewParameterValue.PointerValue)));
    return uintResult(plugin.SetFloatParameter(index, bitsFloat(request->NewParameterValue.UIntValue)));
}

FFMixed getParameter(CFFGLPlugin& plugin, uint32_t index)
{
    if (index >= plugin.GetNumParams())
        return failResult();
    if (plugin.IsTextParam(index))
        return pointerResult(plugin.GetTextParameter(index));
    return floatResult(plugin.GetFloatParameter(index));
}

FFMixed setBeatInfo(CFFGLPlugin& plugin, const SetBeatinfoStruct* beat)
{
    if (beat == nullptr)
        return failResult();
    plugin.SetBeatInfo(beat->bpm, beat->barPhase);
    return uintResult(FF_SUCCESS);
}

FFMixed setTime(CFFGLPlugin& plugin, const double* time)
{
    if (time == nullptr)
        return failResult();
    return uintResult(plugin.SetTime(*time));
}

FFMixed parameterEvents(GetParamEventsStruct* request)
{
    // The plug-in never changes its own parameters, so there is never an event to report.
    if (request == nullptr)
        return failResult();
    request->numEvents = 0;
    return uintResult(FF_SUCCESS);
}

// Codes that act on one live instance.
FFMixed instanceCall(uint32_t functionCode, FFMixed input, CFFGLPlugin& plugin)
{
    switch (functionCode) {
    case FF_GET_PARAMETER_DISPLAY: {
        char* text = input.UIntValue < plugin.GetNumParams() ? plugin.GetParameterDisplay(input.UIntValue) : nullptr;
        return text != nullptr ? pointerResult(text) : failResult();
    }
    case FF_SET_PARAMETER:
        return setParameter(plugin, recordOf<SetParameterStruct>(input));
    case FF_GET_PARAMETER:
        return getParameter(plugin, input.UIntValue);
    case FF_GET_INPUT_STATUS:
        return input.UIntValue < plugin.GetMaxInputs() ? uintResult(plugin.GetInputStatus(input.UIntValue))
                                                       : failResult();
    case FF_PROCESS_OPENGL: {
        auto* frame = static_cast<ProcessOpenGLStruct*>(input.PointerValue);
        return frame != nullptr ? uintResult(plugin.ProcessOpenGL(frame)) : failResult();
    }
    case FF_SET_TIME:
        return setTime(plugin, recordOf<double>(input));
    case FF_CONNECT:
        return uintResult(plugin.Connect());
    case FF_DISCONNECT:
        return uintResult(plugin.Disconnect());
    case FF_RESIZE:
        return uintResult(plugin.Resize(recordOf<FFGLViewportStruct>(input)));
    case FF_SET_BEATINFO:
        return setBeatInfo(plugin, recordOf<SetBeatinfoStruct>(input));
    case FF_SET_HOSTINFO:
        return input.PointerValue != nullptr ? uintResult(FF_SUCCESS) : failResult();
    case FF_SET_SAMPLERATE:
        return uintResult(FF_SUCCESS);
    case FF_GET_PARAMETER_EVENTS:
        return parameterEvents(static_cast<GetParamEventsStruct*>(input.PointerValue));
    default:
        // Element values are fixed and no capability can be switched at run time.
        return failResult();
    }
}

FFMixed instantiate(const FFGLViewportStruct* viewport)
{
    CFFGLPlugin* plugin = viewport != nullptr ? instantiateGL(*viewport) : nullptr;
    return plugin != nullptr ? pointerResult(plugin) : failResult();
}

bool isInstanceCode(uint32_t functionCode)
{
    switch (functionCode) {
    case FF_GET_PARAMETER_DISPLAY:
    case FF_SET_PARAMETER:
    case FF_GET_PARAMETER:
    case FF_GET_INPUT_STATUS:
    case FF_PROCESS_OPENGL:
    case FF_SET_TIME:
    case FF_CONNECT:
    case FF_DISCONNECT:
    case FF_RESIZE:
    case FF_SET_PARAMETER_ELEMENT_VALUE:
    case FF_SET_BEATINFO:
    case FF_SET_HOSTINFO:
    case FF_SET_SAMPLERATE:
    case FF_GET_PARAMETER_EVENTS:
    case FF_ENABLE_PLUGIN_CAP:
        return true;
    default:
        return false;
    }
}

FFMixed dispatch(uint32_t functionCode, FFMixed input, void* instanceID)
{
    switch (functionCode) {
    case FF_GET_INFO: {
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
        return uintResult(deinstantiateGL(instanceID));
    case FF_GET_THUMBNAIL:
    case FF_GET_FILE_PARAMETER_EXTENSION:
    case FF_GET_SEPARATOR_ELEMENT_INDEX:
        return failResult();
    default:
        break;
    }
    if (isInstanceCode(functionCode)) {
        CFFGLPlugin* plugin = liveInstance(instanceID);
        return plugin != nullptr ? instanceCall(functionCode, input, *plugin) : failResult();
    }
    return metadataCall(functionCode, input);
}

} // namespace

LogFn hostLogCallback()
{
    return storedLogCallback;
}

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
        result.PointerValue = nullptr;
        result.UIntValue = ffgl::FF_FAIL;
        return result;
    }
}

FF_EXPORT void FF_CALL SetLogCallback(ffgl::LogFn log)
{
    ffgl::storedLogCallback = log;
}
}
