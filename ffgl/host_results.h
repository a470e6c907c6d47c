#pragma once
// How answers travel back to the host: a 32-bit value, a float's bits or a
// pointer in one FFMixed, and the records a host hands in.

#include "ffgl/ffgl_abi.h"

namespace ffgl {

inline FFMixed uintResult(uint32_t value)
{
    FFMixed result;
    result.PointerValue = nullptr;
    result.UIntValue = value;
    return result;
}

inline FFMixed pointerResult(const void* pointer)
{
    FFMixed result;
    result.PointerValue = const_cast<void*>(pointer);
    return result;
}

inline FFMixed failResult()
{
    return uintResult(FF_FAIL);
}

inline FFMixed floatResult(float value)
{
    return uintResult(floatBits(value));
}

template <typename Record>
const Record* recordOf(FFMixed input)
{
    return static_cast<const Record*>(input.PointerValue);
}

} // namespace ffgl
