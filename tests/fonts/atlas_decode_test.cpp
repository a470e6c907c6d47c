// Every embedded atlas through the module's decoder: the same pixels that
// stb_image reads from the file, bottom row first; the file uses the "Up"
// filter on every row (the cheap one to undo); and a cut or damaged copy is
// refused.

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <stb_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "fonts/font_catalogue.h"
#include "tests/fonts/face_expectations.h"
#include "tests/support/png_builder.h"
#include "text/atlas_png.h"

namespace {

using text::AtlasPngResult;

// The parameter is the face's index in the catalogue.
class EmbeddedAtlas : public ::testing::TestWithParam<int> {
protected:
    const fonts::FontFace& face() const { return fonts::embeddedFontFaces[GetParam()]; }
    // Returns a copy, which a test may cut or damage without touching the embedded bytes.
    std::vector<unsigned char> file() const { return {face().png, face().png + face().pngSize}; }
};

uint32_t bigEndian32(const unsigned char* p)
{
    // Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. Bytes 00 00 01 2C give 300.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

/// The IDAT data of a PNG joined, and the offset of the first IDAT's data.
std::vector<unsigned char> imageStream(const std::vector<unsigned char>& png, std::size_t& firstData)
{
    std::vector<unsigned char> stream;
    firstData = 0;
    // Chunks start after the 8-byte signature. Each has 12 bytes besides its data: length, type
    // and checksum.
    for (std::size_t offset = 8; offset + 12 <= png.size();) {
        const uint32_t length = bigEndian32(&png[offset]);
        if (std::memcmp(&png[offset + 4], "IDAT", 4) == 0) {
            // Zero can mean "none seen yet" because no chunk's data starts before offset 16.
            if (firstData == 0)
                firstData = offset + 8;
            stream.insert(stream.end(), &png[offset + 8], &png[offset + 8] + length);
        }
        // A 13-byte header chunk at offset 8, for example, leads on to offset 33.
        offset += 12 + std::size_t(length);
    }
    return stream;
}

TEST_P(EmbeddedAtlas, DecodesToWhatStbImageReadsBottomRowFirst)
{
    const fonts::FontFace& f = face();
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    const AtlasPngResult result = text::decodeAtlasPng(f.png, f.pngSize, rgba, width, height);
    ASSERT_EQ(result, AtlasPngResult::decoded) << text::atlasPngResultName(result);
    EXPECT_EQ(width, f.atlasWidth);
    EXPECT_EQ(height, f.atlasHeight);

    int stbWidth = 0, stbHeight = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so both decoders' rows have the same
    // layout.
    stbi_uc* image = stbi_load_from_memory(f.png, static_cast<int>(f.pngSize), &stbWidth, &stbHeight, &channels, 4);
    ASSERT_NE(image, nullptr);
    // The sizes must match before rows are compared, or memcmp could read past a buffer.
    ASSERT_EQ(stbWidth, width);
    ASSERT_EQ(stbHeight, height);
    const std::size_t rowBytes = std::size_t(width) * 4;
    // Rows are counted, so a wrong atlas gives one failure with a number. Row 0 of the decoder's
    // output is matched with stb_image's last row, height - 1.
    int differingRows = 0;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(&rgba[std::size_t(y) * rowBytes], image + std::size_t(height - 1 - y) * rowBytes, rowBytes) != 0)
            ++differingRows;
    stbi_image_free(image);
    EXPECT_EQ(differingRows, 0);
}

TEST_P(EmbeddedAtlas, EveryRowUsesTheUpFilter)
{
    const std::vector<unsigned char> png = file();
    std::size_t firstData = 0;
    const std::vector<unsigned char> stream = imageStream(png, firstData);
    const std::size_t rowBytes = std::size_t(face().atlasWidth) * 4;
    // Each row is preceded by one filter byte, hence rowBytes + 1.
    std::vector<unsigned char> filtered((rowBytes + 1) * face().atlasHeight);
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ASSERT_NE(decompressor, nullptr);
    // With no place given for the actual size, libdeflate succeeds only if the output fills the
    // buffer exactly, so success also proves the row count and width.
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor, stream.data(), stream.size(), filtered.data(), filtered.size(), nullptr);
    libdeflate_free_decompressor(decompressor);
    ASSERT_EQ(result, LIBDEFLATE_SUCCESS);
    // Filter type 2 is "Up" in the PNG format.
    int otherRows = 0;
    for (int y = 0; y < face().atlasHeight; ++y)
        if (filtered[std::size_t(y) * (rowBytes + 1)] != 2)
            ++otherRows;
    EXPECT_EQ(otherRows, 0);
}

TEST_P(EmbeddedAtlas, CutOrDamagedCopyIsRefused)
{
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    std::vector<unsigned char> cut = file();
    cut.resize(cut.size() / 2);
    EXPECT_EQ(text::decodeAtlasPng(cut.data(), cut.size(), rgba, width, height), AtlasPngResult::truncated);

    // One byte of the compressed stream changed, with the chunk checksum made
    // to match: the stream itself must be found broken.
    std::vector<unsigned char> damaged = file();
    std::size_t firstData = 0;
    const std::size_t streamSize = imageStream(damaged, firstData).size();
    // XOR with a non-zero value is sure to change the byte. The offset ignores chunk borders, so
    // it lands in the intended data only if the first IDAT chunk holds more than half of the
    // stream.
    damaged[firstData + streamSize / 2] ^= 0x5A;
    // Without this the copy could be refused for its checksum, and the stream check would go
    // untested.
    pngtest::refreshChecksums(damaged);
    EXPECT_EQ(text::decodeAtlasPng(damaged.data(), damaged.size(), rgba, width, height), AtlasPngResult::corrupt);
    // A refusal must leave no partly decoded pixels for a caller to use.
    EXPECT_TRUE(rgba.empty());
}

// The range excludes 12, giving indices 0 to 11. The case names come from the expectations table,
// so it must keep the catalogue's order and length.
INSTANTIATE_TEST_SUITE_P(EmbeddedFaces, EmbeddedAtlas, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(fonttest::faceExpectations[info.param].name);
                         });

} // namespace
