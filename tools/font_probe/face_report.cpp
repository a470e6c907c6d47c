/*
 * Builds a face from each font file in memory and prints it as text lines, with 64-bit digests
 * standing in for the bulk data. printFaceReport calls probeFont for each path; that reads the
 * file, runs the face builder at its default scale and prints how the build ended. Only a built
 * face goes on to printFace, which hashes the texels, glyph records and kerning records and can
 * add one line per glyph. Two outputs can then be compared as plain text.
 */
#include "tools/font_probe/face_report.h"

#include "facegen/facegen.h"
#include "tools/font_probe/probe_input.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fontprobe {

namespace {

/// 64-bit FNV-1a over a run of bytes: order-sensitive and the same on every platform.
struct Digest {
    // Starts at the FNV offset basis, which is also the digest of no bytes at all.
    uint64_t value = 0xcbf29ce484222325ull;  ///< running hash

    // Continues from the current value, so adding data in pieces gives the same result as adding
    // it in one run. The multiplication wraps modulo 2^64.
    void add(const void* data, size_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
};

/// Records are hashed as the module stores them: little-endian with no padding
/// (both builds are x86-64, and the records assert their sizes).
template <typename Record>
uint64_t digestOf(const std::vector<Record>& records)
{
    // An empty list adds zero bytes and so gives the starting value, cbf29ce484222325.
    Digest d;
    d.add(records.data(), records.size() * sizeof(Record));
    return d.value;
}

// Copies the float's representation, because six printed decimals can hide a difference in the
// last bits. 1.0f gives 3f800000.
uint32_t bitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// The texels of one glyph's box, row by row.
uint64_t glyphTexelDigest(const facegen::GeneratedFace& face, const fonts::GlyphRecord& g)
{
    Digest d;
    // Right and top are exclusive, and a texel is four bytes. With an atlas 512 wide, a box from
    // left 10 to right 14 hashes 16 bytes per row, and its row 3 starts at byte (3 * 512 + 10) * 4
    // = 6184. A box without area leaves the digest at its starting value.
    const size_t rowBytes = size_t(g.atlasRight - g.atlasLeft) * 4;
    for (int row = g.atlasBottom; row < g.atlasTop; ++row)
        d.add(face.rgba.data() + (size_t(row) * size_t(face.atlasWidth) + size_t(g.atlasLeft)) * 4, rowBytes);
    return d.value;
}

void printFace(const facegen::GeneratedFace& face, bool eachGlyph)
{
    std::printf("name %s\n", face.displayName.c_str());
    std::printf("atlas %dx%d range %g bytes %zu digest %016" PRIx64 "\n", face.atlasWidth, face.atlasHeight,
                double(face.distanceRange), face.rgba.size(), digestOf(face.rgba));
    std::printf("glyphs %zu missing %zu digest %016" PRIx64 "\n", face.glyphs.size(), face.missing.size(),
                digestOf(face.glyphs));
    std::printf("kerning %zu digest %016" PRIx64 "\n", face.kerning.size(), digestOf(face.kerning));
    std::printf("metrics ascender %.6f %08" PRIx32 " descender %.6f %08" PRIx32 " line_height %.6f %08" PRIx32
                " cap_height %.6f %08" PRIx32 "\n",
                double(face.ascender), bitsOf(face.ascender), double(face.descender), bitsOf(face.descender),
                double(face.lineHeight), bitsOf(face.lineHeight), double(face.capHeight), bitsOf(face.capHeight));
    if (!eachGlyph)
        return;
    for (const fonts::GlyphRecord& g : face.glyphs)
        std::printf("glyph %" PRIu32 " box %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " digest %016" PRIx64 "\n",
                    g.codepoint, g.atlasLeft, g.atlasBottom, g.atlasRight, g.atlasTop, glyphTexelDigest(face, g));
}

/// Prints one font's lines; false when no face could be made from it.
bool probeFont(const std::string& path, bool eachGlyph)
{
    // A file that cannot be read arrives here as an empty vector and is still handed to the
    // builder.
    const std::vector<unsigned char> bytes = readFont(path.c_str());
    facegen::FaceBuildProgress progress;
    facegen::GeneratedFace face;
    std::string error;
    const facegen::FaceBuildResult result =
        facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale{}, progress, face, error);
    // Leaves the line open; the switch below completes it with the outcome.
    std::printf("face %s ", fileName(path).c_str());
    switch (result) {
    case facegen::FaceBuildResult::built:
        std::printf("built\n");
        printFace(face, eachGlyph);
        return true;
    case facegen::FaceBuildResult::stopped:
        std::printf("stopped\n");
        return false;
    // Leaves the switch for the shared ending below, which prints the reason.
    case facegen::FaceBuildResult::refused:
        break;
    }
    std::printf("refused\nerror %s\n", error.c_str());
    return false;
}

} // namespace

bool printFaceReport(const std::vector<std::string>& fonts, bool eachGlyph)
{
    bool allBuilt = true;
    // The call stands left of && so that it still runs after an earlier font has failed; swapping
    // the operands would skip the remaining fonts.
    for (const std::string& font : fonts)
        allBuilt = probeFont(font, eachGlyph) && allBuilt;
    return allBuilt;
}

} // namespace fontprobe
