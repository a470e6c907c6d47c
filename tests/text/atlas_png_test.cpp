// The atlas PNG decoder on small hand-made files: every row filter (alone,
// mixed, on one-pixel rows), streams split over several IDAT chunks and
// ancillary chunks decode to the pixels they were made from, bottom row
// first, as stb_image also decodes them; every other kind of PNG, and every
// broken, cut or tampered file, is refused with the reason it was refused for.

#include "tests/support/png_builder.h"
#include "text/atlas_png.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using pngtest::Bytes;
using pngtest::Chunk;
using text::AtlasPngResult;

// Also the distance in bytes between a sample and its left neighbour when rows are filtered.
constexpr std::size_t rgbaBytes = 4;

/// A PNG made from known pixels (top row first, as the file stores them).
struct MadePng {
    Bytes file;     ///< the whole file
    Bytes pixels;   ///< width × height × 4 bytes, top row first
    int width;      ///< pixels per row
    int height;     ///< rows
};

// Keeps the source pixels beside the file so a test can compare without decoding. A 7 × 5 image
// has 28 bytes per row, so 140 bytes of pixels and, with one filter byte per row, 145 bytes in the
// stream. The seed picks the pattern, blockSize the stored block length, and a small levels value
// makes equal neighbours common.
MadePng makeRgbaPng(int width, int height, const Bytes& filters, int idatChunks = 1, std::uint32_t seed = 1,
                    std::size_t blockSize = 65535, unsigned levels = 256)
{
    MadePng made;
    made.width = width;
    made.height = height;
    const std::size_t rowBytes = std::size_t(width) * rgbaBytes;
    made.pixels = pngtest::patternBytes(rowBytes * height, seed, levels);
    const Bytes stream = pngtest::zlibStored(pngtest::filterRows(made.pixels, rowBytes, rgbaBytes, filters), blockSize);
    made.file = pngtest::pngFile(pngtest::rgbaChunks(width, height, stream, idatChunks));
    return made;
}

/// The same rows in the other order.
Bytes flipRows(const Bytes& pixels, int width, int height)
{
    // Row 0 goes to height - 1 and the last row to 0, which turns the file's order into the one
    // the decoder delivers.
    const std::size_t rowBytes = std::size_t(width) * rgbaBytes;
    Bytes out(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes,
                    out.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * rowBytes));
    return out;
}

AtlasPngResult decode(const Bytes& png, Bytes& rgba, int& width, int& height)
{
    return text::decodeAtlasPng(png.data(), png.size(), rgba, width, height);
}

/// stb_image's reading of a file, top row first; empty when it refuses it.
Bytes stbDecode(const Bytes& png)
{
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA output whatever the file holds; channels receives the file's own
    // count and is not used. The buffer belongs to stb_image, so it is copied before it is freed.
    stbi_uc* image = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (image == nullptr)
        return {};
    Bytes out(image, image + std::size_t(width) * height * 4);
    stbi_image_free(image);
    return out;
}

// ---------------------------------------------------------------------------
// Files that decode.

struct GoodCase {
    const char* name;                      ///< what the case shows
    // A function rather than a finished file, so the table holds only recipes and each file is
    // built when its test runs.
    std::function<MadePng()> make;         ///< builds the file and its pixels
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const GoodCase& c) { return out << c.name; }

// Rebuilds the file from the same pixels and filters, with 24 bytes per row (6 × 4), and puts one
// ancillary chunk straight after IHDR and another just before IEND. Neither falls between the two
// IDAT chunks, which have to stay consecutive.
MadePng withAncillaryChunks()
{
    MadePng made = makeRgbaPng(6, 4, {4, 2});
    std::vector<Chunk> chunks = pngtest::rgbaChunks(6, 4, pngtest::zlibStored(pngtest::filterRows(made.pixels, 24, 4, {4, 2})), 2);
    chunks.insert(chunks.begin() + 1, Chunk{"tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}});
    chunks.insert(chunks.end() - 1, Chunk{"tIME", Bytes{7, 233, 1, 2, 3, 4, 5}});
    made.file = pngtest::pngFile(chunks);
    return made;
}

MadePng withEmptyIdatBetween()
{
    MadePng made = makeRgbaPng(5, 3, {1, 3, 4});
    const Bytes stream = pngtest::zlibStored(pngtest::filterRows(made.pixels, 20, 4, {1, 3, 4}));
    std::vector<Chunk> chunks = pngtest::rgbaChunks(5, 3, stream, 2);
    // The list is IHDR, IDAT, IDAT, IEND, so index 2 lies between the two halves of the stream.
    // The zero-length chunk adds no bytes and does not break the run.
    chunks.insert(chunks.begin() + 2, Chunk{"IDAT", {}});
    made.file = pngtest::pngFile(chunks);
    return made;
}

// Arguments after the filters are IDAT count, seed, block size and levels. The cases with 4 levels
// provoke equal Paeth distances and repeated averages. For StoredBlocksAcrossIdatChunks, 12 rows
// of 65 bytes make 780 bytes in 8 blocks, a stream of 826 bytes; five chunks of at most 166 bytes
// therefore end in the middle of blocks. OneRowEveryFilterAgainstZeros has no row above, so Paeth
// falls back to the left neighbour.
const GoodCase goodCases[] = {
    {"NoneFilter", [] { return makeRgbaPng(7, 5, {0}); }},
    {"SubFilter", [] { return makeRgbaPng(7, 5, {1}); }},
    {"UpFilter", [] { return makeRgbaPng(7, 5, {2}); }},
    {"AverageFilter", [] { return makeRgbaPng(7, 5, {3}); }},
    {"PaethFilter", [] { return makeRgbaPng(7, 5, {4}, 1, 2); }},
    {"PaethFilterTies", [] { return makeRgbaPng(12, 12, {4}, 1, 8, 65535, 4); }},
    {"AverageFilterFewLevels", [] { return makeRgbaPng(12, 12, {3}, 1, 9, 65535, 4); }},
    {"EveryFilterInTurn", [] { return makeRgbaPng(9, 11, {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2}, 1, 3); }},
    {"OnePixelRowsEveryFilter", [] { return makeRgbaPng(1, 10, {0, 1, 2, 3, 4}, 1, 4); }},
    {"OneRowEveryFilterAgainstZeros", [] { return makeRgbaPng(8, 1, {4}, 1, 5); }},
    {"StreamOverThreeIdatChunks", [] { return makeRgbaPng(16, 12, {2, 4, 1}, 3, 6); }},
    {"StoredBlocksAcrossIdatChunks", [] { return makeRgbaPng(16, 12, {3}, 5, 7, 100); }},
    {"EmptyIdatInTheRun", withEmptyIdatBetween},
    {"AncillaryChunksSkipped", withAncillaryChunks},
};

class GoodPng : public ::testing::TestWithParam<GoodCase> {};

// Checks two things: the decoder returns the known pixels flipped, and stb_image reads the same
// file as those pixels unflipped. The second check shows that the builder made a proper file, so
// that an error shared by builder and decoder would not go unnoticed.
TEST_P(GoodPng, DecodesBottomRowFirstLikeStbImage)
{
    const MadePng made = GetParam().make();
    Bytes rgba;
    // Starts from impossible sizes, so a decoder that reports success without setting them fails
    // below.
    int width = -1, height = -1;
    ASSERT_EQ(decode(made.file, rgba, width, height), AtlasPngResult::decoded);
    EXPECT_EQ(width, made.width);
    EXPECT_EQ(height, made.height);
    const Bytes bottomUp = flipRows(made.pixels, made.width, made.height);
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print the contents of both buffers on a
    // mismatch.
    EXPECT_TRUE(rgba == bottomUp) << "pixels differ from those the file was made of";
    const Bytes reference = stbDecode(made.file);
    ASSERT_FALSE(reference.empty()) << "stb_image refuses the test file";
    EXPECT_TRUE(reference == made.pixels) << "the test file does not hold what it was made of";
}

INSTANTIATE_TEST_SUITE_P(AtlasPng, GoodPng, ::testing::ValuesIn(goodCases));

// ---------------------------------------------------------------------------
// Files that are refused.

struct BadCase {
    const char* name;                  ///< what is wrong with the file
    std::function<Bytes()> make;       ///< builds it
    // The exact reason matters: a file refused for another reason fails the test, which shows that
    // the intended check was the one reached.
    AtlasPngResult expected;           ///< the refusal
};

std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << c.name; }

// The base for the byte-level cases, 119 bytes long: signature 8, IHDR 25, IDAT 74 and IEND 12.
// The stream within IDAT is 62 bytes: zlib header 2, block header 5, three rows of 17, Adler-32 4.
// Changing the size, filters or chunk count moves the offsets used below.
Bytes goodFile()
{
    return makeRgbaPng(4, 3, {0, 2, 4}).file;
}

// The same stream goodFile carries: 48 bytes are 4 × 3 pixels of 4 bytes, 16 per row, with the
// same seed and filters.
Bytes goodStream()
{
    return pngtest::zlibStored(pngtest::filterRows(pngtest::patternBytes(48, 1), 16, 4, {0, 2, 4}));
}

/// A valid RGBA8 stream for 4 × 3 pixels under another header.
Bytes withHeader(const Bytes& header)
{
    std::vector<Chunk> chunks = pngtest::rgbaChunks(4, 3, goodStream());
    // Chunk 0 is IHDR. pngFile computes its checksum afterwards, so the decoder gets as far as the
    // header fields instead of stopping at a CRC mismatch.
    chunks[0].data = header;
    return pngtest::pngFile(chunks);
}

/// A file with the header of `width` × `height` pixels and a stream of the given filtered rows.
Bytes withRows(std::uint32_t width, std::uint32_t height, const Bytes& filtered)
{
    // The rows are wrapped as they are, whatever their length or filter bytes. The zlib and chunk
    // checksums match them, which leaves the row data as the only thing wrong.
    return pngtest::pngFile(pngtest::rgbaChunks(width, height, pngtest::zlibStored(filtered)));
}

// The callback receives IHDR at index 0, IDAT at 1 and 2, and IEND at 3, and may add, remove or
// reorder them. Checksums are computed after it returns, so only the chunk order or kind is at
// fault.
Bytes withChunks(const std::function<void(std::vector<Chunk>&)>& change)
{
    std::vector<Chunk> chunks = pngtest::rgbaChunks(4, 3, goodStream(), 2);
    change(chunks);
    return pngtest::pngFile(chunks);
}

/// The good file without its last `count` bytes.
Bytes cutAtEnd(std::size_t count)
{
    Bytes file = goodFile();
    // count must not exceed the file size, or the subtraction wraps. Cutting 12 bytes removes
    // exactly the IEND chunk; cutting 3 leaves part of it.
    file.resize(file.size() - count);
    return file;
}

/// The good file with one byte changed, its chunk checksums rewritten or not.
Bytes changedByte(std::size_t offsetFromStart, unsigned char xorMask, bool refreshChecksums)
{
    Bytes file = goodFile();
    // The mask must not be zero, or the file stays good. Without a refresh the chunk CRC should
    // catch the change; with one, the change has to be caught by a check further in.
    file[offsetFromStart] ^= xorMask;
    if (refreshChecksums)
        pngtest::refreshChecksums(file);
    return file;
}

// Offsets into goodFile(): signature 8, IHDR chunk 25, then the IDAT chunk:
// length 4, type 4, zlib header 2, stored block header 5, filtered rows.
constexpr std::size_t idatData = 8 + 25 + 8;
// Works out to 48, with idatData at 41; the first row's sixteen samples follow from 49.
constexpr std::size_t firstFilterByte = idatData + 2 + 5;

// Offsets before idatData reach into the IDAT length at 33 to 36. Setting byte 35 to 0x10 turns
// the length 62 into 4158, past the end; setting byte 33 to 0x80 sets bit 31. Byte 44 is the low
// byte of the stored block length, so flipping its lowest bit makes 51 into 50, which no longer
// matches its complement. The last stream byte sits 17 from the end, before the 4-byte CRC and the
// 12-byte IEND; its chunk CRC is refreshed so that only the Adler-32 is wrong.
const BadCase badCases[] = {
    {"Empty", [] { return Bytes{}; }, AtlasPngResult::notPng},
    {"WrongSignature", [] { return changedByte(1, 0x20, false); }, AtlasPngResult::notPng},
    {"OnlyTheSignature", [] { Bytes f = goodFile(); f.resize(8); return f; }, AtlasPngResult::truncated},
    {"FirstChunkNotIhdr",
     [] { return pngtest::pngFile({{"tEXt", {'a', 0, 'b'}}, {"IHDR", pngtest::headerData(4, 3)}}); },
     AtlasPngResult::notPng},
    {"HeaderOneByteShort",
     [] { Bytes h = pngtest::headerData(4, 3); h.pop_back(); return withHeader(h); }, AtlasPngResult::corrupt},
    {"Greyscale", [] { return withHeader(pngtest::headerData(4, 3, 8, 0)); }, AtlasPngResult::unsupportedFormat},
    {"Rgb", [] { return withHeader(pngtest::headerData(4, 3, 8, 2)); }, AtlasPngResult::unsupportedFormat},
    {"Palette", [] { return withHeader(pngtest::headerData(4, 3, 8, 3)); }, AtlasPngResult::unsupportedFormat},
    {"GreyAlpha", [] { return withHeader(pngtest::headerData(4, 3, 8, 4)); }, AtlasPngResult::unsupportedFormat},
    {"SixteenBitRgba", [] { return withHeader(pngtest::headerData(4, 3, 16, 6)); }, AtlasPngResult::unsupportedFormat},
    {"FourBitDepth", [] { return withHeader(pngtest::headerData(4, 3, 4, 6)); }, AtlasPngResult::unsupportedFormat},
    {"Interlaced", [] { return withHeader(pngtest::headerData(4, 3, 8, 6, 1)); }, AtlasPngResult::unsupportedFormat},
    {"UnknownInterlaceMethod", [] { return withHeader(pngtest::headerData(4, 3, 8, 6, 2)); }, AtlasPngResult::corrupt},
    {"UnknownCompressionMethod",
     [] { Bytes h = pngtest::headerData(4, 3); h[10] = 1; return withHeader(h); }, AtlasPngResult::corrupt},
    {"UnknownFilterMethod",
     [] { Bytes h = pngtest::headerData(4, 3); h[11] = 1; return withHeader(h); }, AtlasPngResult::corrupt},
    {"ZeroWidth", [] { return withHeader(pngtest::headerData(0, 3)); }, AtlasPngResult::corrupt},
    {"ZeroHeight", [] { return withHeader(pngtest::headerData(4, 0)); }, AtlasPngResult::corrupt},
    {"WidthBeyondPngLimit", [] { return withHeader(pngtest::headerData(0x80000000u, 3)); }, AtlasPngResult::corrupt},
    {"WiderThanAnyAtlas", [] { return withHeader(pngtest::headerData(text::maxAtlasPngSide + 1, 3)); },
     AtlasPngResult::tooLarge},
    {"TallerThanAnyAtlas", [] { return withHeader(pngtest::headerData(4, text::maxAtlasPngSide + 1)); },
     AtlasPngResult::tooLarge},
    {"HeaderPromisesFarMoreThanTheStreamHolds",
     [] { return withHeader(pngtest::headerData(text::maxAtlasPngSide, text::maxAtlasPngSide)); },
     AtlasPngResult::corrupt},
    {"NoIend", [] { return cutAtEnd(12); }, AtlasPngResult::truncated},
    {"CutInsideIend", [] { return cutAtEnd(3); }, AtlasPngResult::truncated},
    {"CutInsideIdat", [] { Bytes f = goodFile(); f.resize(idatData + 20); return f; }, AtlasPngResult::truncated},
    {"ChunkLengthBeyondTheEnd", [] { Bytes f = goodFile(); f[idatData - 6] = 0x10; return f; },
     AtlasPngResult::truncated},
    {"ChunkLengthOver31Bits", [] { Bytes f = goodFile(); f[idatData - 8] = 0x80; return f; }, AtlasPngResult::corrupt},
    {"IdatChecksumWrong", [] { return changedByte(firstFilterByte + 3, 0x01, false); }, AtlasPngResult::corrupt},
    {"HeaderChecksumWrong", [] { return changedByte(8 + 8 + 5, 0x01, false); }, AtlasPngResult::corrupt},
    {"AncillaryChunkChecksumWrong",
     [] {
         Bytes f = pngtest::pngFile(pngtest::rgbaChunks(4, 3, goodStream()));
         // pngFile is used to get a well-formed chunk; dropping the first 8 bytes removes the
         // signature and leaves the chunk alone.
         const Bytes text = pngtest::pngFile({{"tEXt", {'k', 0, 'v'}}});
         Bytes broken(text.begin() + 8, text.end());
         // The last byte belongs to the chunk's CRC, so its type and data stay intact. A chunk the
         // decoder would otherwise skip must still have a correct checksum.
         broken.back() ^= 0xFF;
         // 33 is the end of IHDR (8 + 25), a place where an ancillary chunk is allowed.
         f.insert(f.begin() + 33, broken.begin(), broken.end());
         return f;
     },
     AtlasPngResult::corrupt},
    {"NoIdat", [] { return withChunks([](std::vector<Chunk>& c) { c.erase(c.begin() + 1, c.begin() + 3); }); },
     AtlasPngResult::corrupt},
    {"IdatRunInterrupted",
     [] { return withChunks([](std::vector<Chunk>& c) { c.insert(c.begin() + 2, Chunk{"tEXt", {'k', 0}}); }); },
     AtlasPngResult::corrupt},
    {"SecondHeader",
     [] { return withChunks([](std::vector<Chunk>& c) { c.insert(c.end() - 1, Chunk{"IHDR", pngtest::headerData(4, 3)}); }); },
     AtlasPngResult::corrupt},
    {"UnknownCriticalChunk",
     [] { return withChunks([](std::vector<Chunk>& c) { c.insert(c.begin() + 1, Chunk{"QXYZ", {1, 2}}); }); },
     AtlasPngResult::unsupportedFormat},
    {"UnknownRowFilter",
     [] { return withRows(4, 3, pngtest::filterRows(pngtest::patternBytes(48, 1), 16, 4, {0, 5, 2})); },
     AtlasPngResult::corrupt},
    {"StreamOneRowShort",
     [] { return withRows(4, 3, pngtest::filterRows(pngtest::patternBytes(32, 1), 16, 4, {2})); },
     AtlasPngResult::corrupt},
    {"StreamOneByteLong",
     [] {
         Bytes rows = pngtest::filterRows(pngtest::patternBytes(48, 1), 16, 4, {2});
         // One byte more than the 51 that three rows need. The Adler-32 is computed over all 52,
         // so the stream itself is valid and only its size disagrees with the header.
         rows.push_back(0);
         return withRows(4, 3, rows);
     },
     AtlasPngResult::corrupt},
    {"ZlibHeaderBroken", [] { return changedByte(idatData, 0x0F, true); }, AtlasPngResult::corrupt},
    {"StoredBlockLengthBroken", [] { return changedByte(idatData + 3, 0x01, true); }, AtlasPngResult::corrupt},
    {"StreamChecksumWrong", [] { Bytes f = goodFile(); f[f.size() - 12 - 4 - 1] ^= 0x40; pngtest::refreshChecksums(f); return f; },
     AtlasPngResult::corrupt},
};

class BadPng : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPng, IsRefusedAndLeavesNothing)
{
    const Bytes file = GetParam().make();
    // The outputs start with leftovers from an imagined earlier decode, so the checks below prove
    // that a refusal clears them and does not merely leave them untouched.
    Bytes rgba = {1, 2, 3};
    int width = 7, height = 9;
    const AtlasPngResult result = decode(file, rgba, width, height);
    // EXPECT rather than ASSERT, so a wrong reason does not hide whether the outputs were cleared.
    EXPECT_EQ(result, GetParam().expected)
        << text::atlasPngResultName(result) << " instead of " << text::atlasPngResultName(GetParam().expected);
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

INSTANTIATE_TEST_SUITE_P(AtlasPng, BadPng, ::testing::ValuesIn(badCases));

// ---------------------------------------------------------------------------
// Damage anywhere in a file.

TEST(AtlasPngDamage, EveryCutIsRefused)
{
    const Bytes file = makeRgbaPng(5, 4, {0, 1, 2, 3, 4}).file;
    // The file is 152 bytes long, so the cuts run from 0 to 151 bytes; the full length is left out
    // because it decodes. No particular reason is asked for, since it depends on where the cut
    // falls.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        Bytes rgba;
        int width = 0, height = 0;
        EXPECT_NE(decode(cut, rgba, width, height), AtlasPngResult::decoded) << "cut to " << length << " bytes";
        EXPECT_TRUE(rgba.empty());
    }
}

TEST(AtlasPngDamage, EveryChangedByteIsRefused)
{
    // Each byte lies in the signature, a chunk length, or the part of a chunk
    // its checksum covers, or is the checksum: a change anywhere is noticed.
    const Bytes file = makeRgbaPng(5, 4, {0, 1, 2, 3, 4}).file;
    for (std::size_t offset = 0; offset < file.size(); ++offset) {
        // Flips the lowest and the highest bit in turn. XOR makes the byte differ whatever it
        // held, and each round starts from a fresh copy, so exactly one bit is wrong at a time.
        for (unsigned char mask : {0x01, 0x80}) {
            Bytes changed = file;
            changed[offset] ^= mask;
            Bytes rgba;
            int width = 0, height = 0;
            EXPECT_NE(decode(changed, rgba, width, height), AtlasPngResult::decoded)
                << "byte " << offset << " changed by " << int(mask);
        }
    }
}

TEST(AtlasPngDamage, ANullInputIsNotAPng)
{
    Bytes rgba;
    int width = 0, height = 0;
    // The size is 100 rather than 0, so the refusal has to come from the pointer and not from an
    // empty length.
    EXPECT_EQ(text::decodeAtlasPng(nullptr, 100, rgba, width, height), AtlasPngResult::notPng);
}

} // namespace
