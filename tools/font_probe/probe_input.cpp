#include "tools/font_probe/probe_input.h"

#include "facegen/facegen.h"

#include <fstream>

namespace fontprobe {

/// The probe reads what the effect would open and no more: a file past the module's own
/// cap is refused here as it is there, and a wrong argument cannot exhaust memory.
const std::streamoff kMaxFontBytes = static_cast<std::streamoff>(facegen::maxFontBytes);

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
