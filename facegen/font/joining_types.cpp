/*
 * Decides whether letters connect across a position in a text from the joining type of the nearest
 * non-transparent character on each side; characters outside the run table count as non-joining.
 */
#include "facegen/font/joining_types.h"

#include "facegen/font/code_point_ranges.h"

namespace facegen {

JoiningType joiningTypeOf(char32_t codepoint)
{
    const JoiningRun* run = findCodePointRange(joiningRuns, joiningRunCount, codepoint);
    return run != nullptr ? run->type : JoiningType::nonJoining;
}

static bool joinsFollowing(JoiningType type)
{
    return type == JoiningType::dualJoining || type == JoiningType::leftJoining || type == JoiningType::joinCausing;
}

static bool joinsPreceding(JoiningType type)
{
    return type == JoiningType::dualJoining || type == JoiningType::rightJoining || type == JoiningType::joinCausing;
}

bool joinsAcross(const std::u32string& text, std::size_t boundary)
{
    if (boundary == 0 || boundary >= text.size()) return false;
    JoiningType before = JoiningType::transparent;
    // Starting as transparent lets the loop run; if that side holds nothing but transparent
    // characters, the type stays so and the answer is false.
    for (std::size_t i = boundary; i > 0 && before == JoiningType::transparent; --i) before = joiningTypeOf(text[i - 1]);
    JoiningType after = JoiningType::transparent;
    for (std::size_t i = boundary; i < text.size() && after == JoiningType::transparent; ++i)
        after = joiningTypeOf(text[i]);
    // Order matters: dual joining then right joining connects, right then dual does not.
    return joinsFollowing(before) && joinsPreceding(after);
}

} // namespace facegen
