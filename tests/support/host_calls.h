#pragma once
// Thin helpers for tests that talk to the plug-in the way a host does: only
// through plugMain, with the ABI's values and records.

#include "ffgl/ffgl_abi.h"
#include "ffgl/plug_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostcall {

inline ffgl::FFMixed value(uint32_t number)
{
    ffgl::FFMixed mixed;
    mixed.PointerValue = nullptr;
    mixed.UIntValue = number;
    return mixed;
}

inline ffgl::FFMixed pointer(const void* address)
{
    ffgl::FFMixed mixed;
    mixed.PointerValue = const_cast<void*>(address);
    return mixed;
}

/// A call with a 32-bit argument; returns the 32-bit result.
inline uint32_t callValue(uint32_t code, uint32_t argument, void* instance = nullptr)
{
    return plugMain(code, value(argument), instance).UIntValue;
}

/// A call with a record argument; returns the 32-bit result.
inline uint32_t callRecord(uint32_t code, const void* record, void* instance = nullptr)
{
    return plugMain(code, pointer(record), instance).UIntValue;
}

/// A call that answers a text pointer; empty when it answered null or FF_FAIL.
inline std::string callText(uint32_t code, uint32_t argument, void* instance = nullptr)
{
    const ffgl::FFMixed result = plugMain(code, value(argument), instance);
    if (result.PointerValue == nullptr || result.UIntValue == ffgl::FF_FAIL)
        return std::string();
    return static_cast<const char*>(result.PointerValue);
}

/// A call that answers float bits.
inline float callFloat(uint32_t code, uint32_t argument, void* instance = nullptr)
{
    return ffgl::bitsFloat(callValue(code, argument, instance));
}

/// Writes a float parameter through FF_SET_PARAMETER.
inline uint32_t setFloat(void* instance, uint32_t index, float number)
{
    ffgl::SetParameterStruct request{};
    request.ParameterNumber = index;
    request.NewParameterValue.PointerValue = nullptr;
    request.NewParameterValue.UIntValue = ffgl::floatBits(number);
    return callRecord(ffgl::FF_SET_PARAMETER, &request, instance);
}

/// Writes a text parameter through FF_SET_PARAMETER.
inline uint32_t setText(void* instance, uint32_t index, const char* text)
{
    ffgl::SetParameterStruct request{};
    request.ParameterNumber = index;
    request.NewParameterValue.PointerValue = const_cast<char*>(text);
    return callRecord(ffgl::FF_SET_PARAMETER, &request, instance);
}

/// Copies a group or display name through a GetStringStruct of `capacity` bytes.
inline std::string callString(uint32_t code, uint32_t index, uint32_t capacity = 64)
{
    std::string buffer(capacity, '\0');
    ffgl::GetStringStruct request{index, {buffer.data(), capacity}};
    if (callRecord(code, &request) != ffgl::FF_SUCCESS)
        return "<fail>";
    return std::string(buffer.c_str());
}

/// FF_GET_PARAMETER_VISIBILITY: 1 shown, 0 hidden, FF_FAIL refused; null instance asks for a new instance's start.
inline uint32_t visibility(uint32_t index, void* instance)
{
    return callValue(ffgl::FF_GET_PARAMETER_VISIBILITY, index, instance);
}

/// FF_GET_PARAMETER_EVENTS with a null array: the number pending (FF_FAIL when refused).
inline uint32_t pendingEvents(void* instance)
{
    ffgl::GetParamEventsStruct request{0, nullptr};
    if (callRecord(ffgl::FF_GET_PARAMETER_EVENTS, &request, instance) != ffgl::FF_SUCCESS)
        return ffgl::FF_FAIL;
    return request.numEvents;
}

/// Parameter numbers of the events the plug-in writes into an array of `capacity`; every
/// event must carry exactly the visibility flag and the slot past the capacity stays untouched.
inline std::vector<uint32_t> takeVisibilityEvents(void* instance, uint32_t capacity)
{
    const ffgl::ParamEvent untouched{0xABCDu, 0xABCDu};
    std::vector<ffgl::ParamEvent> events(static_cast<size_t>(capacity) + 1, untouched);
    ffgl::GetParamEventsStruct request{capacity, events.data()};
    EXPECT_EQ(callRecord(ffgl::FF_GET_PARAMETER_EVENTS, &request, instance), ffgl::FF_SUCCESS);
    EXPECT_LE(request.numEvents, capacity);
    EXPECT_EQ(events[capacity].ParameterNumber, untouched.ParameterNumber) << "written past the capacity";
    std::vector<uint32_t> parameters;
    for (uint32_t i = 0; i < request.numEvents && i < capacity; ++i) {
        EXPECT_EQ(events[i].eventFlags, ffgl::FF_EVENT_FLAG_VISIBILITY) << "parameter " << events[i].ParameterNumber;
        parameters.push_back(events[i].ParameterNumber);
    }
    return parameters;
}

/// Creates an instance on the current context; null when the plug-in refused.
inline void* instantiate(uint32_t width, uint32_t height)
{
    const ffgl::FFGLViewportStruct viewport = {0, 0, width, height};
    const ffgl::FFMixed result = plugMain(ffgl::FF_INSTANTIATE_GL, pointer(&viewport), nullptr);
    if (result.UIntValue == ffgl::FF_FAIL && reinterpret_cast<uintptr_t>(result.PointerValue) == ffgl::FF_FAIL)
        return nullptr;
    return result.PointerValue;
}

} // namespace hostcall
