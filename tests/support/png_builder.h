#pragma once
// Builds small PNG files by hand for the atlas decoder's tests: the rows are
// filtered and the chunks checksummed here, independently of the decoder, and
// the image stream is a zlib stream of stored (uncompressed) blocks, so a test
// can shape every byte of a file, valid or broken.

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<unsigned char>;

/// One chunk: its four-letter type and its data.
struct Chunk {
    std::string type;   ///< e.g. "IHDR"
    Bytes data;         ///< chunk data
};

/// Deterministic, irregular bytes below `levels` (a few levels make the
/// predictor ties that a full range of values seldom gives).
Bytes patternBytes(std::size_t count, std::uint32_t seed, unsigned levels = 256);

/// Rows of `rowBytes` bytes (top row first) filtered as a PNG encoder does:
/// each row gets the filter type filters[row % filters.size()] as its first byte.
Bytes filterRows(const Bytes& rows, std::size_t rowBytes, std::size_t bytesPerPixel, const Bytes& filters);

/// A zlib stream holding `data` in stored blocks of at most `blockSize` bytes.
Bytes zlibStored(const Bytes& data, std::size_t blockSize = 65535);

/// The CRC-32 of a PNG chunk (type and data).
std::uint32_t chunkCrc(const Chunk& chunk);

/// IHDR data: width, height, bit depth, colour type, compression 0, filter method 0, interlace.
Bytes headerData(std::uint32_t width, std::uint32_t height, int bitDepth = 8, int colourType = 6, int interlace = 0);

/// The signature followed by the chunks, each with its length and correct checksum.
Bytes pngFile(const std::vector<Chunk>& chunks);

/// The usual chunk list of an RGBA8 image: IHDR, the stream split into
/// `idatChunks` IDAT chunks of about equal size, IEND.
std::vector<Chunk> rgbaChunks(std::uint32_t width, std::uint32_t height, const Bytes& stream, int idatChunks = 1);

/// Rewrites the checksum of every chunk of a PNG file after its bytes were
/// changed on purpose, so that the change reaches the stream or the header.
void refreshChecksums(Bytes& png);

} // namespace pngtest
