#pragma once
// What lettora-font-probe reads: a font file named on its command line, and
// the name it prints for it (no folders, so both builds print the same).

#include <string>
#include <vector>

namespace fontprobe {

/// The file's bytes, or empty when it cannot be read or is too large.
std::vector<unsigned char> readFont(const char* path);

/// The last component of a path, for either kind of separator.
std::string fileName(const std::string& path);

} // namespace fontprobe
