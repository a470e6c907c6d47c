/*
 * Puts PNG files together from the inside out: patternBytes makes pixels, filterRows turns them
 * into filtered rows, zlibStored wraps those in a zlib stream, rgbaChunks cuts the stream into
 * chunks, and pngFile serialises the chunks with their checksums. The functions share no state, so
 * a test can alter the result of one step before handing it to the next. The checksum belonging to
 * each layer is computed when that layer is written; only refreshChecksums works on a finished
 * file, and it renews the chunk CRCs but not the Adler-32 inside the stream.
 */
#include "tests/support/png_builder.h"

#include <algorithm>
#include <cstdlib>

namespace pngtest {

namespace {

void appendBigEndian32(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

std::uint32_t readBigEndian32(const unsigned char* p)
{
    // Each byte is widened to unsigned before the shift; as a promoted int, a first byte of 0x80
    // or more would be shifted into the sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

/// CRC-32 (polynomial 0xEDB88320, bit by bit: slow and plain).
std::uint32_t crc32(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const Bytes& data)
{
    // Empty data gives 1, and the single byte 1 gives a = 2, b = 2, so 0x00020002.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    // Ties go to left, then up, then upLeft, and a decoder must break them the same way. With left
    // 10, up 10 and upLeft 5 the estimate is 15, both near distances are 5, and left wins.
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

} // namespace

Bytes patternBytes(std::size_t count, std::uint32_t seed, unsigned levels)
{
    Bytes out(count);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (unsigned char& b : out) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte of the state; levels must not be zero, and 4 gives values 0 to 3.
        b = static_cast<unsigned char>((state >> 24) % levels);
    }
    return out;
}

Bytes filterRows(const Bytes& rows, std::size_t rowBytes, std::size_t bytesPerPixel, const Bytes& filters)
{
    // rowBytes and filters must not be empty; bytes after the last whole row are dropped.
    const std::size_t height = rows.size() / rowBytes;
    Bytes out;
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char filter = filters[y % filters.size()];
        out.push_back(filter);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = rows[y * rowBytes + i];
            // Neighbours come from the unfiltered rows, since a decoder predicts from bytes it has
            // already restored. Those outside the image count as 0.
            const int left = i >= bytesPerPixel ? rows[y * rowBytes + i - bytesPerPixel] : 0;
            const int up = y > 0 ? rows[(y - 1) * rowBytes + i] : 0;
            const int upLeft = y > 0 && i >= bytesPerPixel ? rows[(y - 1) * rowBytes + i - bytesPerPixel] : 0;
            int predicted = 0;
            switch (filter) {
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paeth(left, up, upLeft); break;
            // An unknown type such as 5 still gets its filter byte, followed by the row unchanged.
            default: predicted = 0; break;
            }
            // The difference wraps modulo 256: x = 3 with a prediction of 10 is stored as 249.
            out.push_back(static_cast<unsigned char>(x - predicted));
        }
    }
    return out;
}

Bytes zlibStored(const Bytes& data, std::size_t blockSize)
{
    Bytes out = {0x78, 0x01};   // deflate, 32 KiB window, no dictionary; header check bits valid
    std::size_t offset = 0;
    // The body runs once even for empty data, because the stream needs a final block.
    do {
        // blockSize must lie between 1 and 65535: the length field has 16 bits, and 0 would never
        // advance through the data.
        const std::size_t length = std::min(blockSize, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);   // BFINAL, BTYPE 00 (stored)
        out.push_back(static_cast<unsigned char>(length));
        out.push_back(static_cast<unsigned char>(length >> 8));
        // The length is repeated as its complement: 5 is written as 05 00 FA FF.
        out.push_back(static_cast<unsigned char>(~length));
        out.push_back(static_cast<unsigned char>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    appendBigEndian32(out, adler32(data));
    return out;
}

std::uint32_t chunkCrc(const Chunk& chunk)
{
    Bytes covered(chunk.type.begin(), chunk.type.end());
    covered.insert(covered.end(), chunk.data.begin(), chunk.data.end());
    return crc32(covered.data(), covered.size());
}

Bytes headerData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, int interlace)
{
    Bytes out;
    appendBigEndian32(out, width);
    appendBigEndian32(out, height);
    out.push_back(static_cast<unsigned char>(bitDepth));
    out.push_back(static_cast<unsigned char>(colourType));
    out.push_back(0);
    out.push_back(0);
    out.push_back(static_cast<unsigned char>(interlace));
    return out;
}

Bytes pngFile(const std::vector<Chunk>& chunks)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& chunk : chunks) {
        appendBigEndian32(out, static_cast<std::uint32_t>(chunk.data.size()));
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        appendBigEndian32(out, chunkCrc(chunk));
    }
    return out;
}

std::vector<Chunk> rgbaChunks(std::uint32_t width, std::uint32_t height, const Bytes& stream, int idatChunks)
{
    std::vector<Chunk> chunks = {{"IHDR", headerData(width, height)}};
    // Rounds up so that no byte is left over: 10 bytes in 3 chunks become 4, 4 and 2. idatChunks
    // must be at least 1.
    const std::size_t part = (stream.size() + idatChunks - 1) / idatChunks;
    for (int i = 0; i < idatChunks; ++i) {
        // Clamping lets late chunks come out empty when the stream is short.
        const std::size_t begin = std::min(stream.size(), i * part);
        const std::size_t end = std::min(stream.size(), begin + part);
        chunks.push_back({"IDAT", Bytes(stream.begin() + static_cast<std::ptrdiff_t>(begin),
                                        stream.begin() + static_cast<std::ptrdiff_t>(end))});
    }
    chunks.push_back({"IEND", {}});
    return chunks;
}

void refreshChecksums(Bytes& png)
{
    std::size_t offset = 8;
    while (offset + 12 <= png.size()) {
        const std::uint32_t length = readBigEndian32(&png[offset]);
        // Compares by subtraction, which the loop condition keeps from wrapping. A length that
        // runs past the end stops the walk, leaving this and later checksums as they were.
        if (length > png.size() - offset - 12)
            return;
        const std::uint32_t crc = crc32(&png[offset + 4], 4 + std::size_t(length));
        unsigned char* stored = &png[offset + 8 + length];
        stored[0] = static_cast<unsigned char>(crc >> 24);
        stored[1] = static_cast<unsigned char>(crc >> 16);
        stored[2] = static_cast<unsigned char>(crc >> 8);
        stored[3] = static_cast<unsigned char>(crc);
        offset += 12 + length;
    }
}

} // namespace pngtest
