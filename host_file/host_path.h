#pragma once
// The host's path string as this system's file functions take it. Hosts mostly
// send UTF-8, but the ABI promises nothing: a string that is not valid UTF-8 is
// taken to be in the system's ANSI code page (Windows) or passed on as bytes.

#include <string>
#include <string_view>

namespace hostfile {

/// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

#if defined(_WIN32)
/// The path for the wide-character API: from UTF-8 when valid, else from the ANSI code page.
std::wstring nativePath(const std::string& hostPath);
#else
/// The path for open() and stat(): the host's bytes unchanged.
std::string nativePath(const std::string& hostPath);
#endif

} // namespace hostfile
