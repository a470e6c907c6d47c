#pragma once
// Decoder for the embedded atlas images. The font generator writes them as
// 8-bit RGBA PNG, not interlaced; that is the only kind this decoder takes,
// which keeps it small and fast (libdeflate inflates, the rows are unfiltered
// here). Anything else is refused, never guessed at: the caller treats a
// refusal like any other failed font load.

#include <cstddef>
#include <vector>

namespace text {

/// How decoding an atlas PNG ended; every value but `decoded` is a refusal.
enum class AtlasPngResult {
    decoded,             ///< the pixels are in the output
    notPng,              ///< no PNG signature, or the first chunk is not IHDR
    unsupportedFormat,   ///< valid PNG, but not 8-bit RGBA without interlacing
    tooLarge,            ///< wider or taller than any atlas texture can be
    truncated,           ///< the data ends inside a chunk or before IEND
    corrupt,             ///< bad checksum, chunk order, header value, image stream or row filter
    outOfMemory,         ///< a buffer could not be allocated
};

/// Widest and tallest image accepted, in pixels: the largest texture side
/// OpenGL 4.1 guarantees.
constexpr int maxAtlasPngSide = 16384;

/// Decodes `size` bytes of PNG into `rgba`: width × height × 4 bytes, the
/// image's bottom row first, as atlas boxes count rows. On a refusal `rgba` is
/// empty and `width` and `height` are 0. Reads nothing outside the input.
AtlasPngResult decodeAtlasPng(const unsigned char* png, std::size_t size, std::vector<unsigned char>& rgba,
                              int& width, int& height);

/// A short name for a result, for test and tool messages.
const char* atlasPngResultName(AtlasPngResult result);

} // namespace text
