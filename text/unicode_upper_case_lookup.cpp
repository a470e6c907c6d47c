#include "text/unicode_upper_case.h"

namespace text {

char32_t unicodeUpperCase(char32_t codepoint)
{
    const uint32_t c = codepoint;
    // Everything before the first run (ASCII, Latin-1, Latin Extended-A) needs no search.
    if (upperCaseRunCount == 0 || c < upperCaseRuns[0].first)
        return codepoint;
    // The last run that starts at or before c is the only one that can hold it.
    int found = 0;
    int low = 1;
    int high = upperCaseRunCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (upperCaseRuns[middle].first <= c) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    const UpperCaseRun& run = upperCaseRuns[found];
    if (c > run.last || (c - run.first) % run.stride != 0)
        return codepoint;
    return static_cast<char32_t>(static_cast<int64_t>(c) + run.delta);
}

} // namespace text
