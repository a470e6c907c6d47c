#include "text/atlas_png.h"

#include "fonts/zlib_inflate.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace text {

namespace {

constexpr unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t chunkOverhead = 12;              // length, type, checksum
constexpr std::uint32_t maxChunkLength = 0x7FFFFFFFu;  // a PNG chunk length has 31 bits
constexpr std::uint32_t headerLength = 13;
constexpr std::size_t bytesPerPixel = 4;
// DEFLATE codes at most 258 repeated bytes in one 2-bit code, so a stream
// cannot grow its data by more than this factor: a header that promises more
// rows than the stream could hold is refused before any buffer is allocated.
constexpr std::size_t maxInflateRatio = 1032;

// The steps below report success with the same value the whole decode does.
constexpr AtlasPngResult ok = AtlasPngResult::decoded;

enum RowFilter : unsigned char { filterNone = 0, filterSub = 1, filterUp = 2, filterAverage = 3, filterPaeth = 4 };

std::uint32_t bigEndian32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

bool isType(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

/// One chunk as it lies in the input.
struct Chunk {
    const unsigned char* type;   ///< the four type bytes
    const unsigned char* data;   ///< `length` bytes of chunk data
    std::uint32_t length;        ///< data bytes
};

/// Reads the chunk at `offset`, checks its bounds and checksum, and moves
/// `offset` past it.
AtlasPngResult readChunk(const unsigned char* png, std::size_t size, std::size_t& offset, Chunk& chunk)
{
    if (size - offset < chunkOverhead)
        return AtlasPngResult::truncated;
    const std::uint32_t length = bigEndian32(png + offset);
    if (length > maxChunkLength)
        return AtlasPngResult::corrupt;
    if (size - offset - chunkOverhead < length)
        return AtlasPngResult::truncated;
    const unsigned char* type = png + offset + 4;
    const std::uint32_t stored = bigEndian32(type + 4 + length);
    if (static_cast<std::uint32_t>(libdeflate_crc32(0, type, 4 + std::size_t(length))) != stored)
        return AtlasPngResult::corrupt;
    chunk = Chunk{type, type + 4, length};
    offset += chunkOverhead + length;
    return ok;
}

/// What IHDR says about the image.
struct ImageHeader {
    std::uint32_t width;   ///< pixels per row
    std::uint32_t height;  ///< rows
};

AtlasPngResult readHeader(const Chunk& chunk, ImageHeader& header)
{
    if (chunk.length != headerLength)
        return AtlasPngResult::corrupt;
    const unsigned char* d = chunk.data;
    header.width = bigEndian32(d);
    header.height = bigEndian32(d + 4);
    const unsigned bitDepth = d[8];
    const unsigned colourType = d[9];
    const unsigned compression = d[10];
    const unsigned filterMethod = d[11];
    const unsigned interlace = d[12];
    if (header.width == 0 || header.height == 0 || header.width > maxChunkLength || header.height > maxChunkLength)
        return AtlasPngResult::corrupt;
    if (compression != 0 || filterMethod != 0 || interlace > 1)
        return AtlasPngResult::corrupt;
    if (bitDepth != 8 || colourType != 6 || interlace != 0)
        return AtlasPngResult::unsupportedFormat;
    if (header.width > std::uint32_t(maxAtlasPngSide) || header.height > std::uint32_t(maxAtlasPngSide))
        return AtlasPngResult::tooLarge;
    return ok;
}

/// Where the image stream lies: one IDAT chunk in place, or several joined.
struct ImageStream {
    const unsigned char* bytes = nullptr;   ///< the zlib stream
    std::size_t size = 0;                   ///< its length
    std::vector<unsigned char> joined;      ///< the IDAT data joined, when there are several
};

/// Walks the chunks after IHDR up to IEND and collects the IDAT data, which
/// must come in one run of consecutive chunks. Ancillary chunks are skipped;
/// an unknown critical chunk would change how the image reads, so it is refused.
AtlasPngResult readImageStream(const unsigned char* png, std::size_t size, std::size_t offset, ImageStream& stream)
{
    const unsigned char* firstData = nullptr;
    std::size_t total = 0;
    int idatCount = 0;
    bool idatRunOver = false;
    // First pass: check every chunk up to IEND and measure the stream.
    std::size_t position = offset;
    for (;;) {
        Chunk chunk{};
        const AtlasPngResult read = readChunk(png, size, position, chunk);
        if (read != ok)
            return read;
        if (isType(chunk.type, "IDAT")) {
            if (idatRunOver)
                return AtlasPngResult::corrupt;
            if (idatCount == 0)
                firstData = chunk.data;
            ++idatCount;
            total += chunk.length;
            continue;
        }
        if (idatCount > 0)
            idatRunOver = true;
        if (isType(chunk.type, "IEND"))
            break;
        if (isType(chunk.type, "IHDR"))
            return AtlasPngResult::corrupt;
        const bool critical = (chunk.type[0] & 0x20) == 0;
        if (critical && !isType(chunk.type, "PLTE"))
            return AtlasPngResult::unsupportedFormat;
    }
    if (idatCount == 0)
        return AtlasPngResult::corrupt;
    if (idatCount == 1) {
        stream.bytes = firstData;
        stream.size = total;
        return ok;
    }
    // Second pass over chunks already checked: join the IDAT data.
    try {
        stream.joined.reserve(total);
    } catch (const std::bad_alloc&) {
        return AtlasPngResult::outOfMemory;
    }
    position = offset;
    for (;;) {
        Chunk chunk{};
        readChunk(png, size, position, chunk);
        if (isType(chunk.type, "IEND"))
            break;
        if (isType(chunk.type, "IDAT"))
            stream.joined.insert(stream.joined.end(), chunk.data, chunk.data + chunk.length);
    }
    stream.bytes = stream.joined.data();
    stream.size = stream.joined.size();
    return ok;
}

/// Inflates the image stream into `filtered`, which must then hold exactly
/// its `expected` bytes: filter byte and row bytes for every row.
AtlasPngResult inflate(const ImageStream& stream, unsigned char* filtered, std::size_t expected)
{
    switch (fonts::inflateZlib(stream.bytes, stream.size, filtered, expected)) {
    case fonts::InflateResult::inflated: return ok;
    case fonts::InflateResult::outOfMemory: return AtlasPngResult::outOfMemory;
    case fonts::InflateResult::corrupt: break;
    }
    return AtlasPngResult::corrupt;
}

// The five row filters undone in place: `row` holds a row's filtered bytes
// and gets its pixels. Each filter predicts a byte from its left neighbour
// (the same channel one pixel back, already undone), the byte above and the
// byte above-left; bytes left of the first pixel count as 0, and `above` is a
// row of zeros for the first row.

void unfilterSub(unsigned char* row, std::size_t rowBytes)
{
    for (std::size_t i = bytesPerPixel; i < rowBytes; ++i)
        row[i] = static_cast<unsigned char>(row[i] + row[i - bytesPerPixel]);
}

/// Adds the eight bytes of `b` to those of `a`, each modulo 256, in one
/// 64-bit step: the low seven bits of each byte add without carrying into the
/// next byte, and the top bits are put back by exclusive or.
std::uint64_t addBytewise(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t lowSevenBits = 0x7F7F7F7F7F7F7F7Full;
    return ((a & lowSevenBits) + (b & lowSevenBits)) ^ ((a ^ b) & ~lowSevenBits);
}

// Every atlas row is filtered with "Up", so this is the decoder's hot loop;
// eight bytes a step keep it fast without relying on the optimiser.
void unfilterUp(unsigned char* row, const unsigned char* above, std::size_t rowBytes)
{
    std::size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
        std::uint64_t filtered = 0, up = 0;
        std::memcpy(&filtered, row + i, 8);
        std::memcpy(&up, above + i, 8);
        const std::uint64_t sum = addBytewise(filtered, up);
        std::memcpy(row + i, &sum, 8);
    }
    for (; i < rowBytes; ++i)
        row[i] = static_cast<unsigned char>(row[i] + above[i]);
}

void unfilterAverage(unsigned char* row, const unsigned char* above, std::size_t rowBytes)
{
    for (std::size_t i = 0; i < bytesPerPixel; ++i)
        row[i] = static_cast<unsigned char>(row[i] + (above[i] >> 1));
    for (std::size_t i = bytesPerPixel; i < rowBytes; ++i)
        row[i] = static_cast<unsigned char>(row[i] + ((unsigned(row[i - bytesPerPixel]) + above[i]) >> 1));
}

unsigned char paethPredictor(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = estimate > left ? estimate - left : left - estimate;
    const int toUp = estimate > up ? estimate - up : up - estimate;
    const int toUpLeft = estimate > upLeft ? estimate - upLeft : upLeft - estimate;
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

void unfilterPaeth(unsigned char* row, const unsigned char* above, std::size_t rowBytes)
{
    for (std::size_t i = 0; i < bytesPerPixel; ++i)
        row[i] = static_cast<unsigned char>(row[i] + above[i]);   // left and upper-left are 0: the predictor is `up`
    for (std::size_t i = bytesPerPixel; i < rowBytes; ++i)
        row[i] = static_cast<unsigned char>(
            row[i] + paethPredictor(row[i - bytesPerPixel], above[i], above[i - bytesPerPixel]));
}

/// Turns the inflated stream in `buffer` (per row a filter byte, then the
/// row's bytes) into the image's rows, top row first, packed from the start
/// of the same buffer: each row moves forward by the filter bytes before it
/// (never onto bytes still to be read) and is unfiltered against the row
/// above, which is already in place.
AtlasPngResult unfilterInPlace(unsigned char* buffer, std::size_t rowBytes, std::size_t height,
                               const unsigned char* zeros)
{
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* line = buffer + y * (rowBytes + 1);
        const unsigned char filter = line[0];
        unsigned char* row = buffer + y * rowBytes;
        const unsigned char* above = y > 0 ? row - rowBytes : zeros;
        std::memmove(row, line + 1, rowBytes);
        switch (filter) {
        case filterNone: break;
        case filterSub: unfilterSub(row, rowBytes); break;
        case filterUp: unfilterUp(row, above, rowBytes); break;
        case filterAverage: unfilterAverage(row, above, rowBytes); break;
        case filterPaeth: unfilterPaeth(row, above, rowBytes); break;
        default: return AtlasPngResult::corrupt;
        }
    }
    return ok;
}

/// Reverses the order of `height` rows, so that row 0 is the bottom row.
void reverseRows(unsigned char* rows, std::size_t rowBytes, std::size_t height, unsigned char* spare)
{
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* upper = rows + top * rowBytes;
        unsigned char* lower = rows + bottom * rowBytes;
        std::memcpy(spare, upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, spare, rowBytes);
    }
}

AtlasPngResult decodeInto(const unsigned char* png, std::size_t size, std::vector<unsigned char>& rgba, int& width,
                          int& height)
{
    if (png == nullptr || size < sizeof pngSignature || std::memcmp(png, pngSignature, sizeof pngSignature) != 0)
        return AtlasPngResult::notPng;
    std::size_t offset = sizeof pngSignature;
    Chunk first{};
    AtlasPngResult result = readChunk(png, size, offset, first);
    if (result != ok)
        return result;
    if (!isType(first.type, "IHDR"))
        return AtlasPngResult::notPng;
    ImageHeader header{};
    result = readHeader(first, header);
    if (result != ok)
        return result;

    ImageStream stream;
    result = readImageStream(png, size, offset, stream);
    if (result != ok)
        return result;
    const std::size_t rowBytes = std::size_t(header.width) * bytesPerPixel;
    const std::size_t filteredSize = (rowBytes + 1) * header.height;
    if (filteredSize / maxInflateRatio > stream.size)
        return AtlasPngResult::corrupt;

    // One buffer serves the whole decode: the stream is inflated into it, the
    // rows are unfiltered in place and then put bottom row first. The first
    // decode of a face runs on fresh memory, and where the system makes each
    // fresh page expensive (some virtual machines) touching the fewest pages
    // matters more than any pass over them.
    std::unique_ptr<unsigned char[]> zeros(new (std::nothrow) unsigned char[rowBytes]());
    if (!zeros)
        return AtlasPngResult::outOfMemory;
    try {
        rgba.resize(filteredSize);
    } catch (const std::bad_alloc&) {
        return AtlasPngResult::outOfMemory;
    }
    result = inflate(stream, rgba.data(), filteredSize);
    if (result != ok)
        return result;
    result = unfilterInPlace(rgba.data(), rowBytes, header.height, zeros.get());
    if (result != ok)
        return result;
    // The row of zeros has done its work and serves as the spare row.
    reverseRows(rgba.data(), rowBytes, header.height, zeros.get());
    rgba.resize(rowBytes * header.height);
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return ok;
}

} // namespace

AtlasPngResult decodeAtlasPng(const unsigned char* png, std::size_t size, std::vector<unsigned char>& rgba,
                              int& width, int& height)
{
    width = 0;
    height = 0;
    const AtlasPngResult result = decodeInto(png, size, rgba, width, height);
    if (result != AtlasPngResult::decoded) {
        std::vector<unsigned char>().swap(rgba);
        width = 0;
        height = 0;
    }
    return result;
}

const char* atlasPngResultName(AtlasPngResult result)
{
    switch (result) {
    case AtlasPngResult::decoded: return "decoded";
    case AtlasPngResult::notPng: return "not a PNG";
    case AtlasPngResult::unsupportedFormat: return "not 8-bit RGBA without interlacing";
    case AtlasPngResult::tooLarge: return "too large";
    case AtlasPngResult::truncated: return "truncated";
    case AtlasPngResult::corrupt: return "corrupt";
    case AtlasPngResult::outOfMemory: return "out of memory";
    }
    return "unknown";
}

} // namespace text
