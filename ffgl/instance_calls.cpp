/*
 * Turns the untyped input of an instance code into a typed call on one plug-in object and packs
 * the answer back into an FFMixed. The switch in instanceCall picks the operation; the helpers
 * above it unpack the records that hosts pass by pointer and answer FF_FAIL when that pointer is
 * null. The caller has to resolve the instance first, since a reference arrives here.
 */
#include "ffgl/instance_calls.h"

#include "ffgl/host_results.h"

namespace ffgl {

namespace {

FFMixed setParameter(CFFGLPlugin& plugin, const SetParameterStruct* request)
{
    if (request == nullptr)
        return failResult();
    const uint32_t index = request->ParameterNumber;
    // The parameter's type decides how the value is read: a pointer for text and file, otherwise
    // the low 32 bits as a float. An unknown index is not text, so it reaches SetFloatParameter,
    // which has to refuse it.
    if (plugin.IsTextParam(index))
        return uintResult(plugin.SetTextParameter(index, static_cast<const char*>(request->NewParameterValue.PointerValue)));
    return uintResult(plugin.SetFloatParameter(index, bitsFloat(request->NewParameterValue.UIntValue)));
}

FFMixed getParameter(CFFGLPlugin& plugin, uint32_t index)
{
    // Checked before reading because a float answer has no failure value of its own: the base
    // GetFloatParameter returns 0.0 for whatever index it gets.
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

// numEvents is the array's capacity on the way in and the number of events written on the way out,
// so a host that reuses the record must set it again before the next call.
FFMixed parameterEvents(CFFGLPlugin& plugin, GetParamEventsStruct* request)
{
    if (request == nullptr)
        return failResult();
    // A null array asks how many are pending and takes none of them.
    if (request->events == nullptr)
        request->numEvents = plugin.GetPendingParamEventCount();
    else
        request->numEvents = plugin.TakeParamEvents(request->events, request->numEvents);
    return uintResult(FF_SUCCESS);
}

} // namespace

FFMixed instanceCall(uint32_t functionCode, FFMixed input, CFFGLPlugin& plugin)
{
    switch (functionCode) {
    case FF_GET_PARAMETER_DISPLAY: {
        // The range check keeps unknown indices away from the override, and a null text becomes
        // FF_FAIL rather than a null pointer.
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
        // Null is passed on unchecked, so an override of Resize must handle it as the base version
        // does.
        return uintResult(plugin.Resize(recordOf<FFGLViewportStruct>(input)));
    case FF_SET_BEATINFO:
        return setBeatInfo(plugin, recordOf<SetBeatinfoStruct>(input));
    case FF_SET_HOSTINFO:
        return input.PointerValue != nullptr ? uintResult(FF_SUCCESS) : failResult();
    case FF_SET_SAMPLERATE:
        return uintResult(FF_SUCCESS);
    case FF_GET_PARAMETER_EVENTS:
        return parameterEvents(plugin, static_cast<GetParamEventsStruct*>(input.PointerValue));
    default:
        // Element values are fixed and no capability can be switched at run time.
        return failResult();
    }
}

} // namespace ffgl
