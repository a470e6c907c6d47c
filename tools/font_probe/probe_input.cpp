#include "tools/font_probe/probe_input.h"

#include <fstream>

namespace fontprobe {

/// Font files above this size are refused, so a wrong argument cannot exhaust memory.
const std::streamoff kMaxFontBytes = 64 << 20;

std::vector<unsigned char> readFont(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0 || in.tellg() > kMaxFontBytes)
        return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::vector<unsigned char>{};
}

std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace fontprobe
