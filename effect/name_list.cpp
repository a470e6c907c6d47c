/*
 * Cuts the text in one pass with a separator rule chosen once for the whole text, and leaves at
 * least one name in the list.
 */
#include "effect/name_list.h"

namespace lettora {

namespace {

bool isListSeparator(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U',';
}

} // namespace

void splitNames(const std::u32string& text, std::vector<std::u32string>& names)
{
    names.clear();
    const bool barMode = text.find(U'|') != std::u32string::npos;
    size_t start = 0;
    // The bound includes size() so that empty text still gets one pass; start then moves past the
    // end and the loop stops.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !(barMode ? text[end] == U'|' : isListSeparator(text[end])))
            ++end;
        size_t first = start;
        size_t last = end;
        while (first < last && text[first] == U' ')
            ++first;
        while (last > first && text[last - 1] == U' ')
            --last;
        // Drops the empty piece between neighbouring separators, as in "A, B".
        if (last > first)
            names.emplace_back(text, first, last - first);
        start = end + 1;
    }
    if (names.empty())
        names.emplace_back(U"Qor");
}

} // namespace lettora
