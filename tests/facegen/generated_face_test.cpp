// A whole face made from DejaVu Sans: records consistent with the atlas and
// with the font as FreeType and a shaping engine read it, the stop flag seen
// between glyphs, and characters the font lacks shown as its "?".
#include "facegen/face/face_characters.h"
#include "facegen/facegen.h"
#include "dejavu_face.h"
#include "test_fonts.h"
#include "tiny_truetype.h"
#include "tests/support/font_table_edits.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <thread>

namespace {

using facegen::FaceBuildProgress;
using facegen::FaceBuildResult;
using facegen::GeneratedFace;

using facegen_test::dejaVuBytes;
using facegen_test::dejaVuFace;

bool hasBox(const fonts::GlyphRecord& g) { return g.atlasRight > g.atlasLeft && g.atlasTop > g.atlasBottom; }

const fonts::GlyphRecord* glyphOf(const GeneratedFace& face, char32_t cp)
{
    for (const fonts::GlyphRecord& g : face.glyphs)
        if (g.codepoint == uint32_t(cp)) return &g;
    return nullptr;
}

float kerningOf(const GeneratedFace& face, char32_t a, char32_t b)
{
    for (const fonts::KerningPair& p : face.kerning)
        if (p.first == int32_t(a) && p.second == int32_t(b)) return p.adjustment;
    return 0;
}

TEST(GeneratedFace, HasEveryCharacterInTableOrderAndAnAtlasOfItsSize)
{
    const GeneratedFace& face = dejaVuFace();
    ASSERT_FALSE(face.glyphs.empty());
    const std::vector<char32_t> characters = facegen::faceCharacters();
    ASSERT_EQ(face.glyphs.size(), characters.size());
    for (size_t i = 0; i < characters.size(); ++i) EXPECT_EQ(face.glyphs[i].codepoint, uint32_t(characters[i]));
    EXPECT_TRUE(face.missing.empty()) << "DejaVu Sans draws every character of the set";
    EXPECT_EQ(face.atlasWidth, 1024);
    EXPECT_GT(face.atlasHeight, 0);
    EXPECT_EQ(face.rgba.size(), size_t(face.atlasWidth) * size_t(face.atlasHeight) * 4);
    EXPECT_EQ(face.distanceRange, 10.0f);
    EXPECT_EQ(face.displayName, "DejaVu Sans Book");
}

TEST(GeneratedFace, BoxesLieInsideTheAtlasWithAGapBetweenThem)
{
    const GeneratedFace& face = dejaVuFace();
    std::vector<const fonts::GlyphRecord*> boxed;
    for (const fonts::GlyphRecord& g : face.glyphs) {
        if (!hasBox(g)) continue;
        EXPECT_GE(g.atlasLeft, 0) << g.codepoint;
        EXPECT_GE(g.atlasBottom, 0) << g.codepoint;
        EXPECT_LE(g.atlasRight, face.atlasWidth) << g.codepoint;
        EXPECT_LE(g.atlasTop, face.atlasHeight) << g.codepoint;
        // The plane box is the atlas box at 64 texels to the em.
        EXPECT_NEAR((g.planeRight - g.planeLeft) * 64, g.atlasRight - g.atlasLeft, 1e-3) << g.codepoint;
        EXPECT_NEAR((g.planeTop - g.planeBottom) * 64, g.atlasTop - g.atlasBottom, 1e-3) << g.codepoint;
        boxed.push_back(&g);
    }
    EXPECT_GT(boxed.size(), 250u);
    for (size_t i = 0; i < boxed.size(); ++i) {
        for (size_t j = i + 1; j < boxed.size(); ++j) {
            const fonts::GlyphRecord& a = *boxed[i];
            const fonts::GlyphRecord& b = *boxed[j];
            const bool apart = a.atlasRight + 1 <= b.atlasLeft || b.atlasRight + 1 <= a.atlasLeft ||
                               a.atlasTop + 1 <= b.atlasBottom || b.atlasTop + 1 <= a.atlasBottom;
            EXPECT_TRUE(apart) << "U+" << std::hex << a.codepoint << " and U+" << b.codepoint;
        }
    }
}

// Texels outside every box stay empty; every box holds ink (alpha past the
// edge value somewhere), so each field landed where its record says.
TEST(GeneratedFace, FieldsLieInTheirBoxes)
{
    const GeneratedFace& face = dejaVuFace();
    std::vector<char> covered(size_t(face.atlasWidth) * size_t(face.atlasHeight), 0);
    for (const fonts::GlyphRecord& g : face.glyphs) {
        if (!hasBox(g)) continue;
        bool ink = false;
        for (int y = g.atlasBottom; y < g.atlasTop; ++y) {
            for (int x = g.atlasLeft; x < g.atlasRight; ++x) {
                const size_t t = size_t(y) * size_t(face.atlasWidth) + size_t(x);
                covered[t] = 1;
                ink = ink || face.rgba[t * 4 + 3] >= 128;
            }
        }
        EXPECT_TRUE(ink) << "U+" << std::hex << g.codepoint;
    }
    size_t strayTexels = 0;
    for (size_t t = 0; t < covered.size(); ++t)
        if (!covered[t] && (face.rgba[t * 4] | face.rgba[t * 4 + 1] | face.rgba[t * 4 + 2] | face.rgba[t * 4 + 3]))
            ++strayTexels;
    EXPECT_EQ(strayTexels, 0u);
}

TEST(GeneratedFace, AdvancesAreFreeTypesScaledToTheEm)
{
    const GeneratedFace& face = dejaVuFace();
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face ftFace = nullptr;
    const std::vector<unsigned char>& bytes = dejaVuBytes();
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &ftFace), 0);
    for (const fonts::GlyphRecord& g : face.glyphs) {
        const FT_UInt index = FT_Get_Char_Index(ftFace, g.codepoint);
        ASSERT_NE(index, 0u) << g.codepoint;
        ASSERT_EQ(FT_Load_Glyph(ftFace, index, FT_LOAD_NO_SCALE), 0);
        const float expected = float(double(ftFace->glyph->advance.x) / ftFace->units_per_EM);
        EXPECT_FLOAT_EQ(g.advance, expected) << "U+" << std::hex << g.codepoint;
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}

TEST(GeneratedFace, KerningFollowsTheFontsPairs)
{
    const GeneratedFace& face = dejaVuFace();
    ASSERT_FALSE(face.kerning.empty());
    EXPECT_LT(kerningOf(face, U'A', U'V'), 0.0f);
    EXPECT_LT(kerningOf(face, U'T', U'o'), 0.0f);
    EXPECT_EQ(kerningOf(face, U'H', U'H'), 0.0f);
    for (size_t i = 0; i < face.kerning.size(); ++i) {
        EXPECT_NE(face.kerning[i].adjustment, 0.0f);
        EXPECT_GT(std::fabs(face.kerning[i].adjustment), 0.0f);
        EXPECT_LT(std::fabs(face.kerning[i].adjustment), 1.0f);
        if (i == 0) continue;
        const fonts::KerningPair& p = face.kerning[i - 1];
        const fonts::KerningPair& q = face.kerning[i];
        EXPECT_TRUE(p.first < q.first || (p.first == q.first && p.second < q.second)) << "entry " << i;
    }
}

// DejaVu Sans: ascender 1901 and descender -483 of 2048 units with no line
// gap (its hhea table); its OS/2 table is version 1, which has no cap height,
// so the face carries 0.7 of the ascender as the embedded faces do then.
TEST(GeneratedFace, MetricsAreTheFontsInEm)
{
    const GeneratedFace& face = dejaVuFace();
    EXPECT_NEAR(face.ascender, 1901.0 / 2048, 1e-6);
    EXPECT_NEAR(face.descender, -483.0 / 2048, 1e-6);
    EXPECT_NEAR(face.lineHeight, face.ascender - face.descender, 1e-6);
    EXPECT_NEAR(face.capHeight, 0.7 * 1901.0 / 2048, 1e-6);
}

TEST(GeneratedFace, StopFlagSetBeforehandMakesNoGlyph)
{
    FaceBuildProgress progress;
    progress.stop = true;
    GeneratedFace face;
    std::string error;
    const std::vector<unsigned char>& bytes = dejaVuBytes();
    EXPECT_EQ(facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale(), progress, face, error),
              FaceBuildResult::stopped);
    EXPECT_EQ(progress.glyphsDone.load(), 0);
    EXPECT_GT(progress.glyphsTotal.load(), 250);
    EXPECT_TRUE(face.glyphs.empty());
    EXPECT_TRUE(face.rgba.empty());
}

TEST(GeneratedFace, StopFlagSetDuringTheBuildEndsItBetweenGlyphs)
{
    FaceBuildProgress progress;
    GeneratedFace face;
    std::string error;
    const std::vector<unsigned char>& bytes = dejaVuBytes();
    std::thread watcher([&progress] {
        while (progress.glyphsDone.load() < 3) std::this_thread::yield();
        progress.stop = true;
    });
    const FaceBuildResult result =
        facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale(), progress, face, error);
    watcher.join();
    EXPECT_EQ(result, FaceBuildResult::stopped);
    EXPECT_GE(progress.glyphsDone.load(), 3);
    EXPECT_LT(progress.glyphsDone.load(), progress.glyphsTotal.load());
    EXPECT_TRUE(face.glyphs.empty());
}

// A font drawing one character: every other one is listed as missing and
// drawn as the font's "?" (box and advance), or blank when "?" is the one it
// lacks.
struct MissingCase {
    char16_t drawn;     ///< the font's only character
    bool showsAsDrawn;  ///< whether the missing characters take its glyph
};

const MissingCase missingCases[] = {
    {u'?', true},
    {u'A', false},
};

TEST(GeneratedFace, MissingCharactersTakeTheQuestionMarksGlyph)
{
    for (const MissingCase& c : missingCases) {
        const std::vector<unsigned char> bytes =
            facegen_test::tinyTrueType({{{100, 0}, {500, 700}, {900, 0}}}, 1000, c.drawn);
        FaceBuildProgress progress;
        GeneratedFace face;
        std::string error;
        ASSERT_EQ(facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale(), progress, face, error),
                  FaceBuildResult::built) << error;
        ASSERT_EQ(face.glyphs.size(), facegen::faceCharacters().size());
        EXPECT_EQ(face.missing.size(), face.glyphs.size() - 1);
        EXPECT_EQ(std::count(face.missing.begin(), face.missing.end(), char32_t(c.drawn)), 0);
        const fonts::GlyphRecord* drawn = glyphOf(face, c.drawn);
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(hasBox(*drawn));
        for (const char32_t cp : {U'B', U'\u1EA0', U'\u20AC'}) {
            const fonts::GlyphRecord* g = glyphOf(face, cp);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(hasBox(*g), c.showsAsDrawn) << uint32_t(cp);
            if (!c.showsAsDrawn) continue;
            EXPECT_EQ(g->atlasLeft, drawn->atlasLeft);
            EXPECT_EQ(g->atlasTop, drawn->atlasTop);
            EXPECT_EQ(g->planeLeft, drawn->planeLeft);
            EXPECT_EQ(g->advance, drawn->advance);
        }
        EXPECT_EQ(face.kerning.size(), 0u);
    }
}

TEST(GeneratedFace, RefusesBytesThatAreNoFont)
{
    const std::vector<unsigned char> bytes(4096, 0x5a);
    FaceBuildProgress progress;
    GeneratedFace face;
    std::string error;
    EXPECT_EQ(facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale(), progress, face, error),
              FaceBuildResult::refused);
    EXPECT_FALSE(error.empty());
}

} // namespace

namespace {

/// A font whose glyphs are far too large for one atlas.
struct OutgrownCase {
    const char* what;                  ///< how its glyphs came to be so large
    std::vector<unsigned char> bytes;  ///< the font
    double emTexels;                   ///< the atlas scale it is made at
};

TEST(GeneratedFace, AFontWhoseGlyphsOutgrowOneAtlasIsRefusedBeforeAnyField)
{
    // Glyph boxes together need many times the texels the budget allows: the
    // boxes are known from the outlines, so the build ends with a reason
    // before any field is made, instead of growing fields and an atlas of
    // hundreds of MiB. A fuzzed DejaVu Sans whose units per em had become
    // 128 took seconds to refuse when that was found only field by field.
    const OutgrownCase cases[] = {
        {"ten times the atlas scale", dejaVuBytes(), 640},
        {"units per em of 128 (a fuzzer's find)", facegen_test::withUnitsPerEm(dejaVuBytes(), 128), 64},
        {"the fuzzer's mutated font itself", facegen_test::readFile(facegen_test::slowGlyphSeedPath()), 64},
    };
    for (const OutgrownCase& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what << ": the font could not be read";
        facegen::FaceScale scale;
        scale.emTexels = c.emTexels;
        FaceBuildProgress progress;
        GeneratedFace face;
        std::string error;
        EXPECT_EQ(facegen::buildGeneratedFace(c.bytes.data(), c.bytes.size(), scale, progress, face, error),
                  FaceBuildResult::refused) << c.what;
        EXPECT_NE(error.find("too large for one atlas"), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(face.rgba.empty()) << c.what;
        EXPECT_EQ(progress.glyphsDone.load(), 0) << c.what;
    }
}

} // namespace
