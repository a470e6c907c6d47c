// Invariants of every embedded face that layout and drawing rely on: the
// table order, coverage, kerning order, the atlas image and the boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "fonts/font_catalogue.h"
#include "tests/fonts/face_expectations.h"

namespace {

using fonttest::faceExpectations;
using fonts::FontFace;
using fonts::GlyphRecord;

// The parameter is a catalogue index used for both arrays, so an expectation must stand at the
// same index as its face. Neither lookup checks its range.
class FaceTest : public ::testing::TestWithParam<int> {
protected:
    const FontFace& face() const { return fonts::embeddedFontFaces[GetParam()]; }
    const fonttest::FaceExpectation& expected() const { return faceExpectations[GetParam()]; }
};

// PNG stores its integers with the most significant byte first. Each byte is widened before the
// shift, so a high first byte cannot run into the sign bit of an int. The bytes 00 00 04 00 give 4
// * 256 = 1024.
uint32_t bigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

TEST_P(FaceTest, NameAndDistanceRange)
{
    EXPECT_STREQ(face().name, expected().name);
    EXPECT_STREQ(face().displayName, expected().displayName);
    EXPECT_STREQ(fonts::fontDisplayName(GetParam()), expected().displayName);
    EXPECT_EQ(face().distanceRange, expected().distanceRange);
}

TEST_P(FaceTest, PngHeaderMatchesRecord)
{
    const FontFace& f = face();
    ASSERT_NE(f.png, nullptr);
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // 33 in all. This check therefore has to stop the test before the fixed offsets below are
    // read.
    ASSERT_GT(f.pngSize, 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_EQ(std::memcmp(f.png, signature, 8), 0);
    ASSERT_EQ(std::memcmp(f.png + 12, "IHDR", 4), 0);
    EXPECT_EQ(f.atlasWidth, 1024);
    EXPECT_EQ(bigEndian32(f.png + 16), uint32_t(f.atlasWidth));
    EXPECT_EQ(bigEndian32(f.png + 20), uint32_t(f.atlasHeight));
    EXPECT_EQ(f.png[24], 8) << "bits per channel";
    EXPECT_EQ(f.png[25], 6) << "colour type RGBA";
    EXPECT_EQ(f.png[28], 0) << "not interlaced";
    // The last chunk is IEND, so the recorded size covers the whole file.
    EXPECT_EQ(std::memcmp(f.png + f.pngSize - 8, "IEND", 4), 0);
}

TEST_P(FaceTest, AsciiEntriesInOrderAndNoDuplicates)
{
    const FontFace& f = face();
    ASSERT_GE(f.glyphCount, 95);
    // Printable ASCII sits at index code point - 32, so a character's record can be found without
    // a search: "?" is 63 and stands at 31. The count is asserted first because these reads go up
    // to index 94.
    for (int i = 0; i < 95; ++i) EXPECT_EQ(f.glyphs[i].codepoint, uint32_t(32 + i)) << "entry " << i;
    EXPECT_EQ(f.glyphs[31].codepoint, uint32_t('?'));
    std::set<uint32_t> seen;
    for (int i = 0; i < f.glyphCount; ++i)
        EXPECT_TRUE(seen.insert(f.glyphs[i].codepoint).second) << "U+" << std::hex << f.glyphs[i].codepoint;
}

TEST_P(FaceTest, CarriesExactlyTheCommonSetAndItsExtras)
{
    const FontFace& f = face();
    std::set<uint32_t> have;
    for (int i = 0; i < f.glyphCount; ++i) have.insert(f.glyphs[i].codepoint);
    std::vector<uint32_t> want = fonttest::commonCodePoints();
    ASSERT_EQ(want.size(), 283u);
    want.insert(want.end(), expected().extras.begin(), expected().extras.end());
    for (uint32_t cp : want) EXPECT_TRUE(have.count(cp)) << "missing U+" << std::hex << cp;
    // With every wanted code point present and none repeated in the table, equal counts leave no
    // room for an unlisted glyph. Two extras, for example, require 283 + 2 = 285 records. An extra
    // that repeats a common code point would be counted twice here and fail.
    EXPECT_EQ(size_t(f.glyphCount), want.size());
}

TEST_P(FaceTest, PlaneBoxIsAtlasBoxInEm)
{
    const FontFace& f = face();
    const float em = expected().emSize;
    for (int i = 0; i < f.glyphCount; ++i) {
        const GlyphRecord& g = f.glyphs[i];
        SCOPED_TRACE("U+" + std::to_string(g.codepoint));
        EXPECT_GT(g.advance, 0.0f);
        // The width alone marks an empty glyph. It still needs a positive advance, but must skip
        // the checks below, which demand a box with an area.
        if (g.atlasRight <= g.atlasLeft) {
            // No visible shape: every bound is 0.
            EXPECT_EQ(g.atlasLeft, 0);
            EXPECT_EQ(g.atlasRight, 0);
            EXPECT_EQ(g.atlasBottom, 0);
            EXPECT_EQ(g.atlasTop, 0);
            EXPECT_EQ(g.planeLeft, 0.0f);
            EXPECT_EQ(g.planeRight, 0.0f);
            EXPECT_EQ(g.planeBottom, 0.0f);
            EXPECT_EQ(g.planeTop, 0.0f);
            continue;
        }
        EXPECT_GT(g.atlasTop, g.atlasBottom);
        EXPECT_GE(g.atlasLeft, 0);
        EXPECT_GE(g.atlasBottom, 0);
        EXPECT_LE(g.atlasRight, f.atlasWidth);
        EXPECT_LE(g.atlasTop, f.atlasHeight);
        // Plane bounds are in em and atlas bounds in pixels, so the em size converts one to the
        // other: at 64 pixels per em, a plane width of 0.5 must match a box 32 pixels wide. The
        // tolerance covers float rounding.
        EXPECT_NEAR((g.planeRight - g.planeLeft) * em, float(g.atlasRight - g.atlasLeft), 1e-3f);
        EXPECT_NEAR((g.planeTop - g.planeBottom) * em, float(g.atlasTop - g.atlasBottom), 1e-3f);
        // The margin of range / 2 + 2 pixels lies inside the box on every side.
        const float margin = f.distanceRange / 2 + 2;
        // With a range of 8 the margin is 6, so a box must be more than 12 pixels wide and high to
        // hold any ink between its margins.
        EXPECT_GT(float(g.atlasRight - g.atlasLeft), 2 * margin);
        EXPECT_GT(float(g.atlasTop - g.atlasBottom), 2 * margin);
    }
}

TEST_P(FaceTest, InkCentreLiesWithinTheAdvance)
{
    // A glyph drawn beyond its own advance lands on the next letter (Six
    // Caps' own "¿" lies entirely past its advance). Accents may overhang a
    // narrow letter, but no glyph's ink is centred outside its advance.
    const FontFace& f = face();
    // Here the margin is divided by the em size because the plane bounds and the advance are in
    // em: 6 pixels at 64 per em are 0.09375.
    const float margin = (f.distanceRange / 2 + 2) / expected().emSize;
    for (int i = 0; i < f.glyphCount; ++i) {
        const GlyphRecord& g = f.glyphs[i];
        if (g.atlasRight <= g.atlasLeft)
            continue;
        // The equal margins cancel out, so this is also the middle of the plane box: bounds of
        // -0.1 and 0.5 give 0.2.
        const float inkCentre = 0.5f * ((g.planeLeft + margin) + (g.planeRight - margin));
        EXPECT_GT(inkCentre, 0.0f) << "U+" << std::hex << g.codepoint;
        EXPECT_LT(inkCentre, g.advance) << "U+" << std::hex << g.codepoint;
    }
}

TEST_P(FaceTest, AtlasBoxesDoNotOverlap)
{
    const FontFace& f = face();
    for (int i = 0; i < f.glyphCount; ++i) {
        const GlyphRecord& a = f.glyphs[i];
        if (a.atlasRight <= a.atlasLeft) continue;
        // Starting after i compares each pair once and never a box with itself.
        for (int j = i + 1; j < f.glyphCount; ++j) {
            const GlyphRecord& b = f.glyphs[j];
            if (b.atlasRight <= b.atlasLeft) continue;
            // Two boxes are apart when they are separated along at least one axis. Right and top
            // are exclusive bounds, so boxes spanning 0 to 10 and 10 to 20 may touch.
            const bool apart = a.atlasRight <= b.atlasLeft || b.atlasRight <= a.atlasLeft ||
                               a.atlasTop <= b.atlasBottom || b.atlasTop <= a.atlasBottom;
            EXPECT_TRUE(apart) << "U+" << std::hex << a.codepoint << " and U+" << b.codepoint;
        }
    }
}

TEST_P(FaceTest, KerningSortedWithKnownCodePointsAndNoZeros)
{
    const FontFace& f = face();
    // A negative expected count means that the number of pairs is not pinned for this face.
    if (expected().kerningCount >= 0) {
        EXPECT_EQ(f.kerningCount, expected().kerningCount);
    }
    // A face without kerning may have a null table, so this return comes before the pointer check.
    if (f.kerningCount == 0) return;
    ASSERT_NE(f.kerning, nullptr);
    std::set<int32_t> present;
    for (int i = 0; i < f.glyphCount; ++i) present.insert(int32_t(f.glyphs[i].codepoint));
    for (int i = 0; i < f.kerningCount; ++i) {
        const fonts::KerningPair& k = f.kerning[i];
        EXPECT_NE(k.adjustment, 0.0f);
        // NaN differs from 0 and would pass the check above, so finiteness is tested separately.
        EXPECT_TRUE(std::isfinite(k.adjustment));
        EXPECT_TRUE(present.count(k.first) && present.count(k.second)) << k.first << "," << k.second;
        if (i > 0) {
            const fonts::KerningPair& p = f.kerning[i - 1];
            // Pairs ascend by first, then by second, as in (65, 86), (65, 87), (66, 65). The
            // strict comparison also rules out duplicates.
            EXPECT_TRUE(p.first < k.first || (p.first == k.first && p.second < k.second)) << "pair " << i;
        }
    }
}

TEST_P(FaceTest, VerticalMetrics)
{
    const FontFace& f = face();
    EXPECT_GT(f.ascender, 0.0f);
    EXPECT_LT(f.descender, 0.0f);
    // The descender is negative, so subtracting it adds its depth: 0.95 - (-0.25) = 1.2. No
    // further line gap is included.
    EXPECT_NEAR(f.lineHeight, f.ascender - f.descender, 1e-5f);
    EXPECT_GT(f.capHeight, 0.0f);
    EXPECT_LT(f.capHeight, f.ascender);
}

// The range excludes its end, giving indices 0 to 11. GoogleTest needs the names returned here to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EmbeddedFaces, FaceTest, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(faceExpectations[info.param].name);
                         });

} // namespace
