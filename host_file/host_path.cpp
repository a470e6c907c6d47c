/*
 * Tells well-formed UTF-8 from other bytes and turns a host's path into the form the file
 * functions take. On Windows the check picks the code page for the conversion; elsewhere the bytes
 * pass through unchecked.
 */
#include "host_file/host_path.h"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace hostfile {

bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t value = 0;
        // C0 and C1 are left out because they could only begin overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3Fu);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses what the lead byte alone lets through: E0 80 80 gives 0, below the 0x800 that
        // three bytes must reach; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

#if defined(_WIN32)
std::wstring nativePath(const std::string& hostPath)
{
    if (hostPath.empty())
        return std::wstring();
    const UINT codePage = isValidUtf8(hostPath) ? CP_UTF8 : CP_ACP;
    // With no buffer the call only counts wide characters; the explicit size keeps a terminator
    // out of the count.
    const int length = MultiByteToWideChar(codePage, 0, hostPath.data(), static_cast<int>(hostPath.size()), nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, hostPath.data(), static_cast<int>(hostPath.size()), &wide[0], length);
    return wide;
}
#else
std::string nativePath(const std::string& hostPath)
{
    return hostPath;
}
#endif

} // namespace hostfile
