// The atlas PNG decoder on arbitrary bytes, three ways. The bytes as a file,
// and the same bytes with every chunk checksum rewritten (so that mutations
// reach the header, the chunk order and the image stream instead of stopping
// at a checksum): either refused, or decoded to width × height × 4 bytes,
// exactly what stb_image reads, bottom row first, when stb_image reads it (it
// refuses some files with ancillary chunks the format forbids for RGBA, which
// the decoder skips unread). And a valid file built
// from the bytes (a small size, a filter per row, pixels, deflated by
// libdeflate at a chosen level and split over IDAT chunks): it must decode to
// the pixels it was made of.
#include "fuzz_check.h"
#include "tests/support/png_builder.h"
#include "text/atlas_png.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <libdeflate.h>
#include <stb_image.h>

#include <cstring>
#include <vector>

namespace {

using fuzzcheck::require;
using pngtest::Bytes;

Bytes bottomUp(const unsigned char* topFirst, int width, int height)
{
    const std::size_t rowBytes = std::size_t(width) * 4;
    Bytes out(rowBytes * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[(height - 1 - y) * rowBytes], topFirst + y * rowBytes, rowBytes);
    return out;
}

/// Decodes a file; when both the decoder and stb_image accept it, they must read the same pixels.
void decodeAndCompare(const Bytes& file)
{
    Bytes rgba;
    int width = -1, height = -1;
    const text::AtlasPngResult result = text::decodeAtlasPng(file.data(), file.size(), rgba, width, height);
    if (result != text::AtlasPngResult::decoded) {
        require(rgba.empty() && width == 0 && height == 0, "a refusal left pixels or a size behind");
        return;
    }
    require(width > 0 && height > 0 && width <= text::maxAtlasPngSide && height <= text::maxAtlasPngSide,
            "decoded to an impossible size");
    require(rgba.size() == std::size_t(width) * height * 4, "pixel buffer size does not match the size");
    int stbWidth = 0, stbHeight = 0, channels = 0;
    stbi_uc* image = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &stbWidth, &stbHeight, &channels, 4);
    if (image == nullptr)
        return;
    require(stbWidth == width && stbHeight == height, "stb_image reads another size");
    require(bottomUp(image, width, height) == rgba, "stb_image reads other pixels");
    stbi_image_free(image);
}

/// A valid RGBA8 file made from the fuzzer's bytes must decode to its pixels.
void buildAndDecode(FuzzedDataProvider& fuzz)
{
    const int width = fuzz.ConsumeIntegralInRange<int>(1, 24);
    const int height = fuzz.ConsumeIntegralInRange<int>(1, 24);
    const int level = fuzz.ConsumeIntegralInRange<int>(0, 6);   // higher levels only slow the run down
    const int idatChunks = fuzz.ConsumeIntegralInRange<int>(1, 4);
    Bytes filters = fuzz.ConsumeBytes<unsigned char>(height);
    if (filters.empty())
        filters.push_back(0);
    for (unsigned char& f : filters)
        f %= 5;
    const std::size_t rowBytes = std::size_t(width) * 4;
    Bytes pixels = fuzz.ConsumeBytes<unsigned char>(rowBytes * height);
    pixels.resize(rowBytes * height, 0x80);

    const Bytes filtered = pngtest::filterRows(pixels, rowBytes, 4, filters);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    require(compressor != nullptr, "no compressor");
    Bytes stream(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const std::size_t streamSize =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), stream.data(), stream.size());
    libdeflate_free_compressor(compressor);
    require(streamSize > 0, "compression failed");
    stream.resize(streamSize);
    const Bytes file = pngtest::pngFile(pngtest::rgbaChunks(width, height, stream, idatChunks));

    Bytes rgba;
    int decodedWidth = 0, decodedHeight = 0;
    const text::AtlasPngResult result = text::decodeAtlasPng(file.data(), file.size(), rgba, decodedWidth, decodedHeight);
    require(result == text::AtlasPngResult::decoded, "a valid file was refused");
    require(decodedWidth == width && decodedHeight == height, "a valid file decoded to another size");
    require(rgba == bottomUp(pixels.data(), width, height), "a valid file decoded to other pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes file(data, data + size);
    decodeAndCompare(file);
    Bytes resealed = file;
    pngtest::refreshChecksums(resealed);
    decodeAndCompare(resealed);
    FuzzedDataProvider fuzz(data, size);
    buildAndDecode(fuzz);
    return 0;
}
