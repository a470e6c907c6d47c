#pragma once
// Font files the tests read: a freely licensed face from Debian's
// fonts-dejavu-core package (scripts/install-deps.sh installs it).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace facegen_test {

inline const char* dejaVuSansPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

/// The whole file, or nothing when it cannot be read.
inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace facegen_test
