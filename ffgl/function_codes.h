#pragma once
// What the ABI says about each function code, read from the one list of codes:
// its name, whether the call carries an instance and what it answers. Header
// only, so that our host and the fuzzed host read the same facts as the plug-in.

#include "ffgl/ffgl_abi.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace ffgl {

/// Whether a call carries an instance pointer.
enum class CallTarget {
    Global,     ///< no instance; the host passes null or anything
    Instance,   ///< a live instance pointer
    Either,     ///< with an instance it asks that instance, without one the defaults
};

/// What a call answers.
enum class CallAnswer {
    Code,           ///< a result code
    Number,         ///< a count, flag or float bits
    Text,           ///< a char* owned by the plug-in, or FF_FAIL
    NumberOrText,   ///< float bits, or a char* for text and file parameters
    Record,         ///< a pointer to a record (or an instance)
};

/// The facts of one function code.
struct FunctionCodeFacts {
    uint32_t code;         ///< value passed to plugMain
    const char* name;      ///< the ABI's name for it
    CallTarget target;     ///< whether it carries an instance
    CallAnswer answer;     ///< what it answers
};

/// Every function code of the ABI, in ascending order.
inline constexpr FunctionCodeFacts functionCodes[] = {
#define LETTORA_FFGL_FUNCTION(name, value, target, answer) {value, #name, CallTarget::target, CallAnswer::answer},
#include "ffgl/function_codes.inc"
#undef LETTORA_FFGL_FUNCTION
};

/// Whether the list runs in strictly ascending order, without a code twice.
constexpr bool codesAscend()
{
    for (size_t index = 1; index < std::size(functionCodes); ++index) {
        if (functionCodes[index - 1].code >= functionCodes[index].code)
            return false;
    }
    return true;
}
static_assert(codesAscend(), "one line per code, in ascending order");

/// The facts of `code`, or null for a code the ABI does not define.
inline const FunctionCodeFacts* functionCodeFacts(uint32_t code)
{
    for (const FunctionCodeFacts& facts : functionCodes) {
        if (facts.code == code)
            return &facts;
    }
    return nullptr;
}

/// Whether `code` acts on one instance and so needs a live instance pointer.
inline bool carriesInstance(uint32_t code)
{
    const FunctionCodeFacts* facts = functionCodeFacts(code);
    return facts != nullptr && facts->target == CallTarget::Instance;
}

/// Whether `code` answers with a text pointer (or FF_FAIL).
inline bool answersText(uint32_t code)
{
    const FunctionCodeFacts* facts = functionCodeFacts(code);
    return facts != nullptr && facts->answer == CallAnswer::Text;
}

} // namespace ffgl
