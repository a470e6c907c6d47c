// The embedded faces' source fonts as the module carries them: each inflates
// to its recorded size, belongs to the face at the same catalogue index (the
// atlas's advances are the font's own), and FreeType and HarfBuzz read it as
// they read the npm file it was made from, when scripts/source-fonts.sh has
// fetched those into build/source-fonts (or the folder LETTORA_SOURCE_FONTS
// names). The inflate itself refuses a stream of any other length.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/font_catalogue.h"
#include "fonts/font_sources.h"

namespace {

using fonts::InflateResult;
using fonts::SourceFont;

/// What FreeType and HarfBuzz read from a font file's bytes.
struct FontReading {
    bool freetypeOpened = false;      ///< FreeType took the bytes as a scalable face
    unsigned freetypeUnitsPerEm = 0;  ///< FreeType's units per em
    long freetypeGlyphs = 0;          ///< FreeType's glyph count
    std::string freetypeFamily;       ///< FreeType's family name
    unsigned harfbuzzUnitsPerEm = 0;  ///< HarfBuzz's units per em
    unsigned harfbuzzGlyphs = 0;      ///< HarfBuzz's glyph count
    std::string harfbuzzFamily;       ///< the family name in the name table, through HarfBuzz
};

std::string harfbuzzFamilyName(hb_face_t* face)
{
    char name[256] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_FONT_FAMILY, hb_language_from_string("en", -1), &size, name);
    return name;
}

FontReading readFont(const std::vector<unsigned char>& bytes)
{
    FontReading reading;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return reading;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) == 0) {
        reading.freetypeOpened = FT_IS_SCALABLE(face);
        reading.freetypeUnitsPerEm = face->units_per_EM;
        reading.freetypeGlyphs = face->num_glyphs;
        reading.freetypeFamily = face->family_name != nullptr ? face->family_name : "";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    reading.harfbuzzUnitsPerEm = hb_face_get_upem(hbFace);
    reading.harfbuzzGlyphs = hb_face_get_glyph_count(hbFace);
    reading.harfbuzzFamily = harfbuzzFamilyName(hbFace);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return reading;
}

/// The font file scripts/source-fonts.sh fetched from npm, or nothing when it is not there.
std::vector<unsigned char> npmSourceFont(const char* fileName)
{
    const char* folder = std::getenv("LETTORA_SOURCE_FONTS");
    const std::string path =
        (folder != nullptr ? std::string(folder) : std::string(LETTORA_SOURCE_DIR) + "/build/source-fonts") + "/" +
        fileName;
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> inflated(int index)
{
    std::vector<unsigned char> bytes;
    EXPECT_EQ(fonts::inflateSourceFont(index, bytes), InflateResult::inflated);
    return bytes;
}

TEST(SourceFontTable, OneSourceFontPerCatalogueFaceInTheSameOrder)
{
    ASSERT_EQ(fonts::embeddedSourceFontCount, fonts::embeddedFontFaceCount);
    for (int i = 0; i < fonts::embeddedSourceFontCount; ++i)
        EXPECT_STREQ(fonts::sourceFont(i).faceName, fonts::fontFace(i).name) << "catalogue index " << i;
    // Outside the catalogue, the face and its source font are entry 0's alike.
    for (int outside : {-1, fonts::embeddedSourceFontCount}) {
        EXPECT_EQ(&fonts::sourceFont(outside), &fonts::embeddedSourceFonts[0]);
        EXPECT_EQ(&fonts::fontFace(outside), &fonts::embeddedFontFaces[0]);
    }
}

class SourceFontOfFace : public ::testing::TestWithParam<int> {
protected:
    const SourceFont& source() const { return fonts::sourceFont(GetParam()); }
};

TEST_P(SourceFontOfFace, InflatesToItsRecordedSizeAndReadsAsAScalableFont)
{
    const std::vector<unsigned char> bytes = inflated(GetParam());
    ASSERT_EQ(bytes.size(), source().inflatedSize);
    const FontReading reading = readFont(bytes);
    ASSERT_TRUE(reading.freetypeOpened) << source().fileName;
    EXPECT_GT(reading.freetypeUnitsPerEm, 0u);
    EXPECT_GT(reading.freetypeGlyphs, 95);
    EXPECT_FALSE(reading.freetypeFamily.empty());
    EXPECT_EQ(reading.harfbuzzUnitsPerEm, reading.freetypeUnitsPerEm);
    EXPECT_EQ(long(reading.harfbuzzGlyphs), reading.freetypeGlyphs);
    EXPECT_EQ(reading.harfbuzzFamily, reading.freetypeFamily);
}

// The face's atlas was made from this font: every printable ASCII character
// the font maps advances as the font says (none of them is composed, swapped
// or turned), so a source font filed under another face shows here.
TEST_P(SourceFontOfFace, AdvancesOfTheFacesAsciiRecordsAreTheFonts)
{
    const std::vector<unsigned char> bytes = inflated(GetParam());
    const fonts::FontFace& face = fonts::fontFace(GetParam());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face ftFace = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &ftFace), 0);
    int compared = 0;
    for (int g = 0; g < face.glyphCount; ++g) {
        const fonts::GlyphRecord& record = face.glyphs[g];
        if (record.codepoint <= 0x20 || record.codepoint > 0x7E)
            continue;
        const FT_UInt glyph = FT_Get_Char_Index(ftFace, record.codepoint);
        if (glyph == 0)
            continue;
        ASSERT_EQ(FT_Load_Glyph(ftFace, glyph, FT_LOAD_NO_SCALE), 0);
        const float advance = float(double(ftFace->glyph->advance.x) / ftFace->units_per_EM);
        EXPECT_FLOAT_EQ(record.advance, advance) << face.name << " U+" << std::hex << record.codepoint;
        ++compared;
    }
    EXPECT_GE(compared, 90) << face.name;
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}

TEST_P(SourceFontOfFace, ReadsAsTheNpmFileItWasMadeFrom)
{
    const std::vector<unsigned char> npm = npmSourceFont(source().fileName);
    if (npm.empty())
        GTEST_SKIP() << source().fileName << " not fetched (scripts/source-fonts.sh build/source-fonts)";
    const FontReading ours = readFont(inflated(GetParam()));
    const FontReading theirs = readFont(npm);
    ASSERT_TRUE(theirs.freetypeOpened);
    EXPECT_EQ(ours.freetypeUnitsPerEm, theirs.freetypeUnitsPerEm);
    EXPECT_EQ(ours.freetypeGlyphs, theirs.freetypeGlyphs);
    EXPECT_EQ(ours.freetypeFamily, theirs.freetypeFamily);
    EXPECT_EQ(ours.harfbuzzUnitsPerEm, theirs.harfbuzzUnitsPerEm);
    EXPECT_EQ(ours.harfbuzzGlyphs, theirs.harfbuzzGlyphs);
    EXPECT_EQ(ours.harfbuzzFamily, theirs.harfbuzzFamily);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedFaces, SourceFontOfFace, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(fonts::embeddedSourceFonts[info.param].faceName);
                         });

/// A zlib stream spoiled one way, and the length the caller expects from it.
struct SpoiledStream {
    const char* what;            ///< how it is spoiled
    std::size_t bytesCut;        ///< bytes taken off the stream's end
    std::ptrdiff_t flippedByte;  ///< byte inverted, counted from the stream's end (0: none)
    long expectedChange;         ///< added to the true inflated length to give the expected one
};

const SpoiledStream spoiledStreams[] = {
    {"a byte more expected than the stream holds", 0, 0, +1},
    {"a byte fewer expected than the stream holds", 0, 0, -1},
    {"the checksum cut off", 4, 0, 0},
    {"the checksum altered", 0, 1, 0},
    {"a data byte altered", 0, 1000, 0},
};

class SpoiledInflate : public ::testing::TestWithParam<SpoiledStream> {};

// A refusal, and no byte written past the length the caller expects.
TEST_P(SpoiledInflate, IsRefusedWithinTheOutput)
{
    const SpoiledStream& spoiled = GetParam();
    const SourceFont& source = fonts::embeddedSourceFonts[0];
    std::vector<unsigned char> stream(source.deflated, source.deflated + source.deflatedSize - spoiled.bytesCut);
    if (spoiled.flippedByte > 0)
        stream[stream.size() - std::size_t(spoiled.flippedByte)] ^= 0xFF;
    const std::size_t expected = std::size_t(long(source.inflatedSize) + spoiled.expectedChange);
    constexpr std::size_t guardBytes = 4096;
    constexpr unsigned char guard = 0xA5;
    std::vector<unsigned char> out(expected + guardBytes, guard);

    EXPECT_EQ(fonts::inflateZlib(stream.data(), stream.size(), out.data(), expected), InflateResult::corrupt)
        << spoiled.what;
    for (std::size_t i = expected; i < out.size(); ++i)
        ASSERT_EQ(out[i], guard) << spoiled.what << ": byte " << i - expected << " past the output written";
}

INSTANTIATE_TEST_SUITE_P(SourceFontStream, SpoiledInflate, ::testing::ValuesIn(spoiledStreams));

TEST(ZlibInflate, NoStreamIsRefused)
{
    unsigned char out[16] = {};
    EXPECT_EQ(fonts::inflateZlib(nullptr, 0, out, sizeof out), InflateResult::corrupt);
}

} // namespace
