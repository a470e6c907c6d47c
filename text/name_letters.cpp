/*
 * Collects the names holding characters beyond printable ASCII and controls, then reduces those
 * characters to a sorted set.
 */
#include "text/name_letters.h"

#include <algorithm>

namespace text {

std::shared_ptr<const NameLetters> nameLetters(const std::vector<std::u32string>& names)
{
    std::shared_ptr<NameLetters> letters;
    for (const std::u32string& name : names) {
        if (std::none_of(name.begin(), name.end(), mayNeedLetter))
            continue;
        // Made at the first such name, so a list without one returns null.
        if (letters == nullptr)
            letters = std::make_shared<NameLetters>();
        // Repeated names stay repeated; only characters are deduplicated.
        letters->names.push_back(name);
        for (char32_t c : name) {
            if (mayNeedLetter(c))
                letters->characters.push_back(c);
        }
    }
    if (letters != nullptr) {
        std::u32string& characters = letters->characters;
        std::sort(characters.begin(), characters.end());
        // unique drops only adjacent repeats, hence the sort first: é, ß, é sorts to ß, é, é and
        // leaves ß, é.
        characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    }
    return letters;
}

} // namespace text
