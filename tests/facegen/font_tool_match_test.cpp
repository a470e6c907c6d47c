// The letters the maintainers' font tool composed for the embedded faces,
// composed again here from the same source fonts and horn donors: the same
// letters, with the same boxes, advances and kerning as the embedded records;
// for the faces whose donor is Oswald Bold, also with the horn the generator
// lends instead of the donor font. The source fonts come from npm (`npm ci`
// in tools/fontgen); without them the test is skipped.
#include "facegen/field/glyph_box.h"
#include "facegen/letters/letter_composer.h"
#include "facegen/font/glyph_outlines.h"
#include "facegen/font/shaping.h"
#include "facegen/font/shaping_tables.h"
#include "fonts/font_catalogue.h"
#include "test_fonts.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// One embedded face with composed letters, as the tool's catalogue makes it.
struct ToolFace {
    const char* name;      ///< the embedded face's name
    const char* font;      ///< its source font, under the npm fonts folder
    const char* hornFrom;  ///< the donor font the tool takes the horn from
    double em;             ///< atlas texels per em
    double range;          ///< distance range, texels
    int composed;          ///< letters the tool composed from marks
    bool hornIsLent;       ///< the donor is Oswald Bold, whose horn the generator lends
};

// Rubik Mono One is left out: its font maps À to the glyph of Ä, which the
// tool corrects for that face alone, so its grave accent differs.
const ToolFace toolFaces[] = {
    {"BebasNeue", "bebas-neue/400Regular/BebasNeue_400Regular.ttf", "oswald/700Bold/Oswald_700Bold.ttf", 64, 10, 92, true},
    {"ArchivoBlack", "archivo-black/400Regular/ArchivoBlack_400Regular.ttf",
     "black-ops-one/400Regular/BlackOpsOne_400Regular.ttf", 64, 10, 92, false},
    {"BowlbyOne", "bowlby-one/400Regular/BowlbyOne_400Regular.ttf",
     "black-ops-one/400Regular/BlackOpsOne_400Regular.ttf", 64, 10, 102, false},
    {"SixCaps", "six-caps/SixCaps_400Regular.ttf", "league-gothic/400Regular/LeagueGothic_400Regular.ttf", 72, 10, 90, false},
    {"Staatliches", "staatliches/400Regular/Staatliches_400Regular.ttf", "oswald/700Bold/Oswald_700Bold.ttf", 64, 10, 93, true},
    {"Monoton", "monoton/400Regular/Monoton_400Regular.ttf", "oswald/700Bold/Oswald_700Bold.ttf", 64, 8, 94, true},
};

std::string npmFont(const char* file)
{
    return std::string(LETTORA_SOURCE_DIR) + "/tools/fontgen/node_modules/@expo-google-fonts/" + file;
}

const fonts::FontFace* embeddedFace(const char* name)
{
    for (int i = 0; i < fonts::embeddedFontFaceCount; ++i)
        if (std::strcmp(fonts::embeddedFontFaces[i].name, name) == 0) return &fonts::embeddedFontFaces[i];
    return nullptr;
}

/// The face's letters composed with the donor font lending the horn (or the
/// lent horn when `lendFont` is false), against the embedded records.
void checkComposedLetters(const ToolFace& t, const std::vector<unsigned char>& bytes,
                          const std::vector<unsigned char>& donorBytes, bool lendFont)
{
    SCOPED_TRACE(std::string(t.name) + (lendFont ? " with the donor's horn" : " with the lent horn"));
    const fonts::FontFace* embedded = embeddedFace(t.name);
    ASSERT_NE(embedded, nullptr);
    std::string error;
    const std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
    const std::unique_ptr<facegen::OpenedFont> donor =
        facegen::OpenedFont::open(donorBytes.data(), donorBytes.size(), error);
    ASSERT_NE(font, nullptr) << error;
    ASSERT_NE(donor, nullptr) << error;
    facegen::LetterComposer composer({font.get(), lendFont ? donor.get() : nullptr});
    const double upem = facegen::unitsPerEm(*font);
    facegen::FaceScale scale;
    scale.emTexels = t.em;
    scale.range = t.range;

    int composed = 0;
    std::vector<facegen::KernedCharacter> kerned;
    for (int i = 0; i < embedded->glyphCount; ++i) {
        const fonts::GlyphRecord& r = embedded->glyphs[i];
        SCOPED_TRACE(r.codepoint);
        const facegen::FaceLetter* letter = facegen::faceLetter(composer, r.codepoint);
        ASSERT_NE(letter, nullptr);
        kerned.push_back({char32_t(r.codepoint), letter->kernsAs});
        if (!letter->composed) continue;
        ++composed;
        facegen::GlyphBox box;
        ASSERT_TRUE(facegen::makeGlyphBox(letter->shape, upem, scale, box, error)) << error;
        EXPECT_EQ(float(letter->advance / upem), r.advance);
        EXPECT_EQ(float(box.planeLeft), r.planeLeft);
        EXPECT_EQ(float(box.planeBottom), r.planeBottom);
        EXPECT_EQ(float(box.planeRight), r.planeRight);
        EXPECT_EQ(float(box.planeTop), r.planeTop);
        EXPECT_EQ(box.frame.width, r.atlasRight - r.atlasLeft);
        EXPECT_EQ(box.frame.height, r.atlasTop - r.atlasBottom);
    }
    EXPECT_EQ(composed, t.composed);

    const std::vector<fonts::KerningPair> kerning = facegen::readPairKerning(*font, kerned);
    ASSERT_EQ(kerning.size(), size_t(embedded->kerningCount));
    for (size_t i = 0; i < kerning.size(); ++i) {
        EXPECT_EQ(kerning[i].first, embedded->kerning[i].first) << i;
        EXPECT_EQ(kerning[i].second, embedded->kerning[i].second) << i;
        EXPECT_EQ(kerning[i].adjustment, embedded->kerning[i].adjustment) << i;
    }
}

TEST(FontToolMatch, ComposedLettersAreTheEmbeddedFacesLetters)
{
    for (const ToolFace& t : toolFaces) {
        const std::vector<unsigned char> bytes = facegen_test::readFile(npmFont(t.font));
        const std::vector<unsigned char> donorBytes = facegen_test::readFile(npmFont(t.hornFrom));
        if (bytes.empty() || donorBytes.empty())
            GTEST_SKIP() << "the source fonts are not installed (npm ci in tools/fontgen)";
        checkComposedLetters(t, bytes, donorBytes, true);
        if (t.hornIsLent) checkComposedLetters(t, bytes, donorBytes, false);
    }
}

} // namespace
