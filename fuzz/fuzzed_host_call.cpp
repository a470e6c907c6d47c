/*
 * Turns fuzz bytes into one plugMain call and later judges the answer to it. The function code is
 * drawn first, since argumentKind maps it to the record shape that buildArgument then lays out in
 * heap blocks owned by the call object. The plug-in receives raw pointers into those blocks, so
 * the object has to outlive the call. checkAnswer runs after it and relies on the code, the input
 * and the string buffer details remembered while building. Each draw consumes fuzz bytes, so
 * adding, removing or reordering one changes what stored inputs mean.
 */
#include "fuzzed_host_call.h"

#include "ffgl/function_codes.h"
#include "ffgl/plug_main.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace fuzzhost {

namespace {

using namespace ffgl;

/// Codes a host could send besides the ABI's: the retired FreeFrame 1.x ones and a few just past the end.
constexpr uint32_t unlistedCodes[] = {1, 3, 11, 12, 14, 52, 53, 100};

/// Every code the ABI defines and the unlisted ones, ascending, so that a stored input
/// keeps drawing the same codes.
std::vector<uint32_t> knownCodes()
{
    std::vector<uint32_t> codes(std::begin(unlistedCodes), std::end(unlistedCodes));
    for (const FunctionCodeFacts& facts : functionCodes)
        codes.push_back(facts.code);
    // drawCode picks by position in this list, so a code added in the middle shifts the position
    // of every larger one.
    std::sort(codes.begin(), codes.end());
    return codes;
}

/// Sizes of the blocks behind the pointer fields, kept small so a run stays fast.
constexpr size_t maxTextBytes = 6000;
constexpr uint32_t maxTextures = 4;
constexpr uint32_t maxStringCapacity = 300;
constexpr uint32_t maxEvents = 8;
// Each event slot in the block takes this many bytes, so it has to cover one ParamEvent: 3 events
// get a block of 48 bytes.
constexpr size_t eventBytes = 16;
// Bounds only the width and height written into the request; the pixel block is sized by
// thumbnailBytes instead.
constexpr uint32_t maxThumbnailSide = 8;

// Views a block's bytes as a record. Memory from array new of unsigned char is aligned for
// ordinary structs and pointers, which is what makes the cast usable here.
template <typename Record>
Record* as(unsigned char* memory)
{
    return reinterpret_cast<Record*>(memory);
}

void readAll(const void* memory, size_t size)
{
    // Copying the bytes makes the address sanitizer check that all of them are readable.
    std::vector<unsigned char> copy(size);
    std::memcpy(copy.data(), memory, size);
}

/// The bytes of the thumbnail the plug-in announces (its size query), 0 when it has none.
size_t thumbnailBytes()
{
    // The query goes out with zero sizes and no pixel pointer, and the plug-in is expected to fill
    // in the sizes. This is a real plugMain call made while another one is still being built, with
    // no instance.
    GetThumbnailStruct query{0, 0, nullptr};
    FFMixed argument;
    argument.PointerValue = &query;
    if (plugMain(FF_GET_THUMBNAIL, argument, nullptr).UIntValue != FF_SUCCESS)
        return 0;
    return size_t(query.width) * query.height * 4;
}

// Tells a pointer answer from a failure before anything is read through it: the whole
// pointer-sized value is compared with FF_FAIL, and null counts as failure too.
bool isFailure(FFMixed answer)
{
    return reinterpret_cast<uintptr_t>(answer.PointerValue) == FF_FAIL || answer.PointerValue == nullptr;
}

} // namespace

// buildArgument and checkAnswer both go by this mapping, so they agree on what was passed. A code
// that takes a record needs a case here: under the default it would be sent a plain number where
// the plug-in expects a pointer.
ArgumentKind argumentKind(uint32_t code)
{
    switch (code) {
    case FF_SET_PARAMETER: return ArgumentKind::SetParameter;
    case FF_PROCESS_OPENGL: return ArgumentKind::ProcessOpenGL;
    case FF_INSTANTIATE_GL:
    case FF_RESIZE: return ArgumentKind::Viewport;
    case FF_SET_TIME: return ArgumentKind::Time;
    case FF_GET_PARAMETER_ELEMENT_NAME:
    case FF_GET_PARAMETER_ELEMENT_VALUE: return ArgumentKind::ParameterElement;
    case FF_SET_PARAMETER_ELEMENT_VALUE: return ArgumentKind::SetElementValue;
    case FF_SET_BEATINFO: return ArgumentKind::BeatInfo;
    case FF_SET_HOSTINFO: return ArgumentKind::HostInfo;
    case FF_GET_RANGE: return ArgumentKind::Range;
    case FF_GET_THUMBNAIL: return ArgumentKind::Thumbnail;
    case FF_GET_FILE_PARAMETER_EXTENSION: return ArgumentKind::FileExtension;
    case FF_GET_PARAMETER_EVENTS: return ArgumentKind::ParameterEvents;
    case FF_GET_SEPARATOR_ELEMENT_INDEX: return ArgumentKind::SeparatorIndex;
    case FF_GET_PARAM_GROUP:
    case FF_GET_PARAM_DISPLAY_NAME: return ArgumentKind::String;
    default: return ArgumentKind::Value;
    }
}

uint32_t FuzzedHostCall::drawCode(FuzzedDataProvider& fuzz)
{
    // One draw in sixteen takes any 32-bit code, which is nearly always unknown to the plug-in;
    // the rest come from the list.
    if (fuzz.ConsumeIntegralInRange<int>(0, 15) == 0)
        return fuzz.ConsumeIntegral<uint32_t>();
    static const std::vector<uint32_t> codes = knownCodes();
    // The list holds at least the unlisted codes, so size() - 1 cannot wrap below zero.
    return codes[fuzz.ConsumeIntegralInRange<size_t>(0, codes.size() - 1)];
}

void* FuzzedHostCall::drawInstance(FuzzedDataProvider& fuzz, const std::vector<void*>& instances)
{
    // Two extra choices follow the instances. With two instances, 0 and 1 pick one of them, 2
    // gives null and 3 gives a random value; with none, only null and random remain.
    const size_t choice = fuzz.ConsumeIntegralInRange<size_t>(0, instances.size() + 1);
    if (choice < instances.size())
        return instances[choice];
    if (choice == instances.size())
        return nullptr;
    // Any value at all: the plug-in must recognise its own instances without touching this one.
    return reinterpret_cast<void*>(fuzz.ConsumeIntegral<uintptr_t>());
}

unsigned char* FuzzedHostCall::block(FuzzedDataProvider& fuzz, size_t size)
{
    // The trailing parentheses zero the memory, so whatever ConsumeData cannot fill stays zero. A
    // size of 0 still allocates one byte.
    std::unique_ptr<unsigned char[]> memory(new unsigned char[std::max<size_t>(size, 1)]());
    fuzz.ConsumeData(memory.get(), size);
    // Moving the owner into the vector leaves the heap block where it is, so pointers handed out
    // earlier stay valid while the vector grows.
    blocks.push_back(std::move(memory));
    return blocks.back().get();
}

char* FuzzedHostCall::text(FuzzedDataProvider& fuzz, size_t maxLength)
{
    const std::string bytes = fuzz.ConsumeRandomLengthString(maxLength);
    // Allocated to the exact length plus the terminator, so a read past the end is caught. The
    // drawn bytes may contain zeros, in which case the text ends early for a reader that stops at
    // the first one.
    std::unique_ptr<char[]> memory(new char[bytes.size() + 1]);
    std::memcpy(memory.get(), bytes.c_str(), bytes.size() + 1);
    texts.push_back(std::move(memory));
    return texts.back().get();
}

// Sets `input` for the drawn code. Records start as random bytes, and then the fields that steer
// the plug-in or hold pointers are overwritten. A pointer field left with its random bytes would
// be a wild address, so each one has to be set to an owned block or null.
void FuzzedHostCall::buildArgument(FuzzedDataProvider& fuzz, bool textParameter, uint32_t index)
{
    const ArgumentKind kind = argumentKind(code);
    if (kind == ArgumentKind::Value) {
        // Value codes get any 64 bits: the plug-in reads the low 32 and must never follow them.
        input.PointerValue = nullptr;
        if (fuzz.ConsumeBool())
            input.UIntValue = index;
        else
            input.PointerValue = reinterpret_cast<void*>(fuzz.ConsumeIntegral<uintptr_t>());
        return;
    }
    // One call in eight carries a null record.
    if (fuzz.ConsumeIntegralInRange<int>(0, 7) == 0) {
        input.PointerValue = nullptr;
        return;
    }
    unsigned char* record = nullptr;
    switch (kind) {
    case ArgumentKind::SetParameter: {
        record = block(fuzz, sizeof(SetParameterStruct));
        auto* request = as<SetParameterStruct>(record);
        request->ParameterNumber = index;
        if (textParameter) {
            // A text parameter's value is followed as a pointer, so it must be an owned text or
            // null, never random bits.
            request->NewParameterValue.PointerValue = fuzz.ConsumeBool() ? text(fuzz, maxTextBytes) : nullptr;
        } else {
            // A float travels as its bit pattern in the low half; a host leaves the high half as it likes.
            const uint32_t bits = fuzz.ConsumeIntegral<uint32_t>();
            // Only the 32 bits of UIntValue are replaced; the other bytes of the value keep the
            // random content the block was filled with.
            request->NewParameterValue.UIntValue = bits;
        }
        break;
    }
    case ArgumentKind::ProcessOpenGL: {
        record = block(fuzz, sizeof(ProcessOpenGLStruct));
        auto* frame = as<ProcessOpenGLStruct>(record);
        frame->numInputTextures = fuzz.ConsumeIntegralInRange<uint32_t>(0, maxTextures);
        // With no textures the array is null half the time, otherwise one time in eight. Behind a
        // null array the count may then become any 32-bit number, as there is no block it could
        // overrun.
        if (frame->numInputTextures == 0 ? fuzz.ConsumeBool() : fuzz.ConsumeIntegralInRange<int>(0, 7) == 0) {
            frame->inputTextures = nullptr;
            if (fuzz.ConsumeBool())
                frame->numInputTextures = fuzz.ConsumeIntegral<uint32_t>();
            break;
        }
        // A count of 0 still gets an array with one filled slot, while numInputTextures stays 0. A
        // count of 3 gets exactly three slots, each null one time in eight.
        unsigned char* array = block(fuzz, sizeof(FFGLTextureStruct*) * std::max<uint32_t>(frame->numInputTextures, 1));
        auto** textures = as<FFGLTextureStruct*>(array);
        for (uint32_t i = 0; i < std::max<uint32_t>(frame->numInputTextures, 1); ++i)
            textures[i] = fuzz.ConsumeIntegralInRange<int>(0, 7) == 0
                              ? nullptr
                              : as<FFGLTextureStruct>(block(fuzz, sizeof(FFGLTextureStruct)));
        frame->inputTextures = textures;
        break;
    }
    case ArgumentKind::Viewport:
        record = block(fuzz, sizeof(FFGLViewportStruct));
        break;
    case ArgumentKind::Time:
        record = block(fuzz, sizeof(double));
        break;
    case ArgumentKind::ParameterElement:
        record = block(fuzz, sizeof(GetParameterElementStruct));
        // Half the calls aim at the drawn index and an element from 0 to 13; the others keep the
        // random numbers already in the record.
        if (fuzz.ConsumeBool()) {
            as<GetParameterElementStruct>(record)->ParameterNumber = index;
            as<GetParameterElementStruct>(record)->ElementNumber = fuzz.ConsumeIntegralInRange<uint32_t>(0, 13);
        }
        break;
    case ArgumentKind::SetElementValue:
        record = block(fuzz, sizeof(SetParameterElementValueStruct));
        break;
    case ArgumentKind::BeatInfo:
        record = block(fuzz, sizeof(SetBeatinfoStruct));
        break;
    case ArgumentKind::HostInfo: {
        record = block(fuzz, sizeof(SetHostinfoStruct));
        auto* info = as<SetHostinfoStruct>(record);
        // Name and version are drawn separately, so the plug-in also meets a record with just one
        // of them null.
        info->name = fuzz.ConsumeBool() ? text(fuzz, 64) : nullptr;
        info->version = fuzz.ConsumeBool() ? text(fuzz, 64) : nullptr;
        break;
    }
    case ArgumentKind::Range:
        record = block(fuzz, sizeof(GetRangeStruct));
        if (fuzz.ConsumeBool())
            as<GetRangeStruct>(record)->parameterNumber = index;
        break;
    case ArgumentKind::Thumbnail: {
        record = block(fuzz, sizeof(GetThumbnailStruct));
        auto* thumbnail = as<GetThumbnailStruct>(record);
        thumbnail->width = fuzz.ConsumeIntegralInRange<uint32_t>(0, maxThumbnailSide);
        thumbnail->height = fuzz.ConsumeIntegralInRange<uint32_t>(0, maxThumbnailSide);
        // The plug-in chooses the size; a host learns it first and passes a buffer of exactly
        // that many pixels, so the address sanitizer sees any write past them.
        thumbnail->rgbaPixels = fuzz.ConsumeBool() ? block(fuzz, thumbnailBytes()) : nullptr;
        break;
    }
    case ArgumentKind::FileExtension:
        record = block(fuzz, sizeof(GetFileParameterExtensionStruct));
        // Often a real parameter and a small extension index, so a file parameter's texts are reached.
        if (fuzz.ConsumeBool()) {
            as<GetFileParameterExtensionStruct>(record)->ParameterNumber = index;
            as<GetFileParameterExtensionStruct>(record)->ExtensionNumber = fuzz.ConsumeIntegralInRange<uint32_t>(0, 3);
        }
        break;
    case ArgumentKind::ParameterEvents: {
        record = block(fuzz, sizeof(GetParamEventsStruct));
        auto* events = as<GetParamEventsStruct>(record);
        events->numEvents = fuzz.ConsumeIntegralInRange<uint32_t>(0, maxEvents);
        // The count is kept even when the array is null, so the plug-in can see up to 8 promised
        // events with nowhere to put them.
        events->events = fuzz.ConsumeBool() ? as<ParamEvent>(block(fuzz, events->numEvents * eventBytes)) : nullptr;
        break;
    }
    case ArgumentKind::SeparatorIndex:
        record = block(fuzz, sizeof(GetSeparatorElementIndexStruct));
        break;
    case ArgumentKind::String: {
        record = block(fuzz, sizeof(GetStringStruct));
        auto* request = as<GetStringStruct>(record);
        if (fuzz.ConsumeBool())
            request->parameterNumber = index;
        // Capacity and target are kept as members because checkAnswer needs them after the call.
        // The block matches the capacity: with 20, a write to the 21st byte is reported by the
        // address sanitizer.
        stringCapacity = fuzz.ConsumeIntegralInRange<uint32_t>(0, maxStringCapacity);
        stringTarget = fuzz.ConsumeIntegralInRange<int>(0, 7) == 0
                           ? nullptr
                           : reinterpret_cast<char*>(block(fuzz, stringCapacity));
        request->stringStruct.address = stringTarget;
        request->stringStruct.maxToWrite = stringCapacity;
        break;
    }
    case ArgumentKind::Value:
        break;
    }
    input.PointerValue = record;
}

void FuzzedHostCall::checkAnswer(FFMixed answer) const
{
    // Pointer answers are read in full, so one that is dangling or too short shows up here rather
    // than in a host.
    if (code == FF_GET_INFO && !isFailure(answer)) {
        readAll(answer.PointerValue, sizeof(PluginInfoStruct));
    } else if (code == FF_GET_EXTENDED_INFO && !isFailure(answer)) {
        const auto* info = static_cast<const PluginExtendedInfoStruct*>(answer.PointerValue);
        readAll(info, sizeof(PluginExtendedInfoStruct));
        if (info->Description != nullptr)
            readAll(info->Description, std::strlen(info->Description));
        if (info->About != nullptr)
            readAll(info->About, std::strlen(info->About));
        fuzzcheck::require(info->FreeFrameExtendedDataSize == 0 || info->FreeFrameExtendedDataBlock != nullptr,
                           "extended data size without a block");
    } else if (answersText(code) && !isFailure(answer)) {
        const char* answered = static_cast<const char*>(answer.PointerValue);
        // The extra byte takes in the terminator.
        readAll(answered, std::strlen(answered) + 1);
    }
    if (argumentKind(code) == ArgumentKind::String) {
        // A null record, a null buffer or a capacity of 0 leaves nowhere to write, so the request
        // must fail. With a usable buffer either answer is accepted, since the parameter number
        // may be one the plug-in does not have.
        const bool usable = input.PointerValue != nullptr && stringTarget != nullptr && stringCapacity > 0;
        if (!usable)
            fuzzcheck::require(answer.UIntValue == FF_FAIL, "a string request without a buffer succeeded");
    }
}

} // namespace fuzzhost
