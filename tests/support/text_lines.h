#pragma once
// The lines a host's log function receives for a diagnostic message: the
// message cut at each line feed, a carriage return before it dropped, empty
// lines left out. Tests compare what reached the log with what was printed.

#include <cstddef>
#include <string>
#include <vector>

namespace testtext {

/// The non-empty lines of `text`, without their line ends.
inline std::vector<std::string> nonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace testtext
