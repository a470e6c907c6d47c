#pragma once
// Inflating a zlib stream whose inflated length is known beforehand: the
// embedded atlas images and source fonts both record it, so the output is
// allocated once and a stream that would give more or fewer bytes is refused
// rather than trusted. libdeflate does the work.

#include <cstddef>

namespace fonts {

/// How inflating ended; every value but `inflated` is a refusal.
enum class InflateResult {
    inflated,      ///< the output holds exactly the expected bytes
    corrupt,       ///< a bad stream or checksum, or another length than expected
    outOfMemory,   ///< the decompressor or the output could not be allocated
};

/// Inflates the zlib stream of `size` bytes at `stream` into exactly
/// `expectedSize` bytes at `out`. Reads nothing outside the input and writes
/// nothing outside the output; on a refusal the output's content is undefined.
InflateResult inflateZlib(const unsigned char* stream, std::size_t size, unsigned char* out,
                          std::size_t expectedSize);

} // namespace fonts
