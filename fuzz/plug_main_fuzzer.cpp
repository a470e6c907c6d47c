// The whole plugMain surface with no GL context: sequences of calls with any
// function code, argument, record contents and instance pointer. Without a
// context no instance can come to life, so every instance code must answer
// FF_FAIL; metadata answers must be readable and within their records, and
// the plug-in must keep answering the same metadata whatever came before.
#include "ffgl/function_codes.h"
#include "ffgl/plug_main.h"
#include "fuzz_check.h"
#include "fuzzed_host_call.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

namespace {

using namespace ffgl;

constexpr uint32_t controlCount = 31;
constexpr int maxCallsPerInput = 48;

FFMixed valueArgument(uint32_t number)
{
    FFMixed mixed;
    mixed.PointerValue = nullptr;
    mixed.UIntValue = number;
    return mixed;
}

uint32_t parameterType(uint32_t index)
{
    return plugMain(FF_GET_PARAMETER_TYPE, valueArgument(index), nullptr).UIntValue;
}

bool isTextParameter(uint32_t index)
{
    const uint32_t type = parameterType(index);
    return type == FF_TYPE_TEXT || type == FF_TYPE_FILE;
}

void checkCall(const fuzzhost::FuzzedHostCall& call, FFMixed answer)
{
    call.checkAnswer(answer);
    if (ffgl::carriesInstance(call.code) || call.code == FF_INSTANTIATE_GL)
        fuzzcheck::require(answer.UIntValue == FF_FAIL, "an instance call succeeded without a live instance");
    if (call.code == FF_GET_NUM_PARAMETERS)
        fuzzcheck::require(answer.UIntValue == controlCount, "the control count changed");
    if (call.code == FF_GET_PARAMETER_DEFAULT && call.input.UIntValue < controlCount &&
        isTextParameter(call.input.UIntValue)) {
        const char* text = static_cast<const char*>(answer.PointerValue);
        fuzzcheck::require(text != nullptr, "a text default answered null");
        std::vector<char> copy(std::strlen(text) + 1);
        std::memcpy(copy.data(), text, copy.size());
    }
    if (call.code == FF_GET_RANGE && call.input.PointerValue != nullptr && answer.UIntValue == FF_SUCCESS) {
        const auto* request = static_cast<const GetRangeStruct*>(call.input.PointerValue);
        fuzzcheck::require(!(request->range.min > request->range.max), "a range with min above max");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fuzz(data, size);
    std::vector<void*> instances;
    for (int calls = 0; calls < maxCallsPerInput && fuzz.remaining_bytes() > 0; ++calls) {
        fuzzhost::FuzzedHostCall call;
        call.build(fuzz, instances, isTextParameter);
        const FFMixed answer = plugMain(call.code, call.input, call.instance);
        checkCall(call, answer);
        // Whatever came back is offered as an instance pointer later: a host that mixes
        // up its pointers must still get FF_FAIL, never a crash.
        if (answer.PointerValue != nullptr)
            instances.push_back(answer.PointerValue);
    }
    return 0;
}
