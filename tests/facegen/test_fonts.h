#pragma once
// Font files the tests read: a freely licensed face from Debian's
// fonts-dejavu-core package (scripts/install-deps.sh installs it), and a
// font a fuzzer made of it, kept among the fuzz targets' seeds.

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

#ifdef LETTORA_SOURCE_DIR
/// DejaVu Sans as a long fuzz run left it (units per em 128, outlines
/// mutated): each of the fuzz target's six glyphs once took seconds under the
/// sanitizers, and its face was refused only after every field. It is a seed
/// of the font fuzz targets, so every fuzz run starts by replaying it.
inline std::string slowGlyphSeedPath()
{
    return std::string(LETTORA_SOURCE_DIR) + "/fuzz/corpus/facegen/slow-glyph.ttf";
}
#endif

/// The whole file, or nothing when it cannot be read.
inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace facegen_test
