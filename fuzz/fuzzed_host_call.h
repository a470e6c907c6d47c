#pragma once
// One plugMain call as a host could make it, built from fuzz bytes: any
// function code, any 32-bit argument, and for the codes that take a record a
// heap block of exactly the record's size (so the address sanitizer sees any
// read or write past it) with random fields. Pointer fields inside a record
// point at blocks this object owns, sized as the field promises, or are null;
// nothing points at a wild address, since no host passes one.

#include "ffgl/ffgl_abi.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fuzzhost {

/// How a function code takes its argument, as the FFGL ABI defines it.
enum class ArgumentKind {
    Value,                 ///< a 32-bit number (or nothing)
    SetParameter,          ///< SetParameterStruct
    ProcessOpenGL,         ///< ProcessOpenGLStruct with its texture array
    Viewport,              ///< FFGLViewportStruct
    Time,                  ///< a double
    ParameterElement,      ///< GetParameterElementStruct
    SetElementValue,       ///< SetParameterElementValueStruct
    BeatInfo,              ///< SetBeatinfoStruct
    HostInfo,              ///< SetHostinfoStruct with two texts
    Range,                 ///< GetRangeStruct
    Thumbnail,             ///< GetThumbnailStruct with its pixel block
    FileExtension,         ///< GetFileParameterExtensionStruct
    ParameterEvents,       ///< GetParamEventsStruct with its event block
    SeparatorIndex,        ///< GetSeparatorElementIndexStruct
    String,                ///< GetStringStruct with its text block
};

/// The argument kind of a function code; Value for codes the ABI does not define.
ArgumentKind argumentKind(uint32_t code);

/// A built call and every block its argument points into.
class FuzzedHostCall {
public:
    /// Draws a call from `fuzz`; `instances` are the instance pointers to choose from
    /// (random values are drawn besides them). `parameterIsText(index)` says whether
    /// the plug-in declares a parameter as text, so that text writes carry a pointer.
    template <typename IsText>
    void build(FuzzedDataProvider& fuzz, const std::vector<void*>& instances, IsText parameterIsText)
    {
        code = drawCode(fuzz);
        instance = drawInstance(fuzz, instances);
        const uint32_t index = fuzz.ConsumeBool() ? fuzz.ConsumeIntegralInRange<uint32_t>(0, 31)
                                                  : fuzz.ConsumeIntegral<uint32_t>();
        buildArgument(fuzz, parameterIsText(index), index);
    }

    uint32_t code = 0;                  ///< function code
    ffgl::FFMixed input{};              ///< argument as passed
    void* instance = nullptr;           ///< instance pointer as passed

    /// Checks what the call answered: text answers are readable to their terminator,
    /// string requests wrote no more than their capacity; aborts otherwise.
    void checkAnswer(ffgl::FFMixed answer) const;

private:
    static uint32_t drawCode(FuzzedDataProvider& fuzz);
    static void* drawInstance(FuzzedDataProvider& fuzz, const std::vector<void*>& instances);
    void buildArgument(FuzzedDataProvider& fuzz, bool textParameter, uint32_t index);
    /// A heap block of exactly `size` bytes filled from the fuzz bytes (zeros once they run out).
    unsigned char* block(FuzzedDataProvider& fuzz, size_t size);
    /// A zero-terminated text of up to `maxLength` fuzz bytes.
    char* text(FuzzedDataProvider& fuzz, size_t maxLength);

    std::vector<std::unique_ptr<unsigned char[]>> blocks;   ///< every block the argument reaches
    std::vector<std::unique_ptr<char[]>> texts;             ///< every text the argument reaches
    char* stringTarget = nullptr;                           ///< GetStringStruct buffer, when there is one
    uint32_t stringCapacity = 0;                            ///< its size in bytes
};

} // namespace fuzzhost
