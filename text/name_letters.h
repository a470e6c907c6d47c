#pragma once
// What a list of names asks of a face beyond printable ASCII, which every
// face's table starts with: the characters a face may have to make letters
// for, and the names that hold them. Worked out once per list, where the list
// is made (the names file on its watcher's thread), so that a frame that takes
// a new list only looks at the few characters it brings.

#include <memory>
#include <string>
#include <vector>

namespace text {

/// The characters of a list of names beyond printable ASCII.
struct NameLetters {
    std::u32string characters;          ///< each such character once, ascending (controls left out)
    std::vector<std::u32string> names;  ///< the names that hold one, in list order
};

/// Whether every face draws `c` from its own table: printable ASCII.
inline bool inEveryFace(char32_t c)
{
    return c >= 0x20 && c <= 0x7E;
}

/// Whether `c` is a control character (C0, DEL, C1): no font draws one as a letter, so
/// no letter is made for it, and it shows as the face's "?" as it always has.
inline bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

/// Whether a face may have to make a letter for `c`: neither printable ASCII nor a control.
inline bool mayNeedLetter(char32_t c)
{
    return !inEveryFace(c) && !isControl(c);
}

/// The letters of `names`; null when no name holds a character beyond printable ASCII
/// but controls.
std::shared_ptr<const NameLetters> nameLetters(const std::vector<std::u32string>& names);

} // namespace text
