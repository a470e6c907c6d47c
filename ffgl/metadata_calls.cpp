/*
 * Answers questions about the parameter table and the capabilities by reading the prototype's
 * descriptions, without needing a live instance. metadataCall fetches the prototype, then either
 * uses the input as an index or capability number, or treats it as a pointer to a request record
 * that names the parameter. Names, defaults and element labels go out as pointers into the
 * prototype's own strings, while groups and display names are copied into the host's buffer.
 */
#include "ffgl/metadata_calls.h"

#include "ffgl/host_results.h"
#include "ffgl/instance_registry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ffgl {

namespace {

// Copies a text into a host buffer the way FF_GET_PARAM_GROUP asks: at most
// maxToWrite bytes and no terminator (the host clears its buffer first).
FFMixed copyToHostString(const GetStringStruct* request, const std::string& text)
{
    if (request == nullptr || request->stringStruct.address == nullptr || request->stringStruct.maxToWrite == 0)
        return failResult();
    // With maxToWrite 4 a text of 6 bytes is cut to its first 4; with maxToWrite 16 all 6 are
    // copied and the other 10 bytes stay untouched. An empty text copies nothing and still
    // succeeds.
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
        // An unlisted capability is answered as not supported rather than as a failed call.
        return uintResult(FF_FALSE);
    }
}

const ParamElement* elementOf(const CFFGLPlugin& plugin, const GetParameterElementStruct* request)
{
    if (request == nullptr)
        return nullptr;
    const ParamInfo* info = plugin.GetParamInfo(request->ParameterNumber);
    // Elements are served for option parameters only, and element numbers start at 0: with three
    // elements, 0 to 2 are valid and 3 gives null.
    if (info == nullptr || info->type != FF_TYPE_OPTION || request->ElementNumber >= info->elements.size())
        return nullptr;
    return &info->elements[request->ElementNumber];
}

// The extension texts have static storage: the host may keep the pointer for as long
// as the module is loaded, past the prototype that answered.
FFMixed fileExtension(const CFFGLPlugin& plugin, const GetFileParameterExtensionStruct* request)
{
    if (request == nullptr)
        return failResult();
    const ParamInfo* info = plugin.GetParamInfo(request->ParameterNumber);
    // A wrong parameter type or an extension number past the end answers a null pointer, while a
    // missing request record answers FF_FAIL.
    if (info == nullptr || info->type != FF_TYPE_FILE || request->ExtensionNumber >= info->fileExtensions.size())
        return pointerResult(nullptr);
    return pointerResult(info->fileExtensions[request->ExtensionNumber]);
}

} // namespace

FFMixed metadataCall(uint32_t functionCode, FFMixed input)
{
    // Created here if needed, so metadata can be asked before FF_INITIALISE_V2, and a query after
    // FF_DEINITIALISE makes a new prototype.
    CFFGLPlugin* prototype = prototypePlugin();
    if (prototype == nullptr)
        return failResult();
    // Meaningful only for codes whose input is a parameter index. For codes that pass a record,
    // UIntValue is just part of the pointer, so their cases ignore info and look the parameter up
    // by the number in the record. The bounds check in GetParamInfo makes the early lookup
    // harmless either way.
    const ParamInfo* info = prototype->GetParamInfo(input.UIntValue);
    switch (functionCode) {
    case FF_GET_NUM_PARAMETERS:
        return uintResult(prototype->GetNumParams());
    case FF_GET_PARAMETER_NAME:
        // The text belongs to the prototype, so the pointer is valid only until deinitialisePlugin
        // deletes it.
        return info != nullptr ? pointerResult(info->name.c_str()) : failResult();
    case FF_GET_PARAMETER_DEFAULT:
        if (info == nullptr)
            return failResult();
        // The host must know the parameter's type to read this answer: a char pointer for text and
        // file, float bits for the rest.
        return prototype->IsTextParam(input.UIntValue) ? pointerResult(info->defaultText.c_str())
                                                        : floatResult(info->defaultValue);
    case FF_GET_PARAMETER_TYPE:
        return info != nullptr ? uintResult(info->type) : failResult();
    case FF_GET_PLUGIN_CAPS:
        return pluginCapability(*prototype, input.UIntValue);
    case FF_GET_NUM_PARAMETER_ELEMENTS:
        // A known parameter without elements answers 0; only an unknown index fails.
        return info != nullptr ? uintResult(static_cast<uint32_t>(info->elements.size())) : failResult();
    case FF_GET_PARAMETER_USAGE:
        return info != nullptr ? uintResult(0) : failResult();
    case FF_GET_NUM_ELEMENT_SEPARATORS:
        return info != nullptr ? uintResult(0) : failResult();
    case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
        return info != nullptr && info->type == FF_TYPE_FILE
                   ? uintResult(static_cast<uint32_t>(info->fileExtensions.size()))
                   : failResult();
    case FF_GET_FILE_PARAMETER_EXTENSION:
        return fileExtension(*prototype, recordOf<GetFileParameterExtensionStruct>(input));
    case FF_GET_PARAMETER_ELEMENT_NAME: {
        const ParamElement* element = elementOf(*prototype, recordOf<GetParameterElementStruct>(input));
        return element != nullptr ? pointerResult(element->name.c_str()) : failResult();
    }
    case FF_GET_PARAMETER_ELEMENT_VALUE: {
        const ParamElement* element = elementOf(*prototype, recordOf<GetParameterElementStruct>(input));
        return element != nullptr ? floatResult(element->value) : failResult();
    }
    case FF_GET_RANGE: {
        // The record works both ways: its parameterNumber is read and its range is filled in,
        // hence the mutable pointer instead of recordOf.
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
        // The display name is the same text as the parameter name. A parameter without a group
        // succeeds with nothing written, so the host sees an empty group only if it cleared its
        // buffer.
        return copyToHostString(request, functionCode == FF_GET_PARAM_GROUP ? named->group : named->name);
    }
    // Codes that no table defines also end here, because dispatch sends on whatever it does not
    // recognise.
    default:
        return failResult();
    }
}

} // namespace ffgl
