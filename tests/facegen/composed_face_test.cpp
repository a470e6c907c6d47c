// Whole faces made from fonts cut from DejaVu Sans without some accented
// letters: the composed letters get records, fields and kerning of their own
// (kerning as their base letters), and what cannot be composed still shows
// as the font's "?".
#include "facegen/face/face_characters.h"
#include "facegen/facegen.h"
#include "facegen/letters/letter_decomposition.h"
#include "facegen/font/glyph_outlines.h"
#include "dejavu_face.h"
#include "tests/support/font_subset.h"
#include "outline_oracle.h"
#include "test_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

using facegen::GeneratedFace;

/// Combining marks kept in a cut font that keeps its anchors.
const char32_t combiningMarks[] = {0x300, 0x301, 0x302, 0x303, 0x306, 0x309, 0x31B, 0x323};

/// The face of DejaVu Sans less the characters first..last.
GeneratedFace faceWithout(char32_t first, char32_t last, bool keepLayout)
{
    std::vector<char32_t> keep;
    for (char32_t c : facegen::faceCharacters())
        if (c < first || c > last) keep.push_back(c);
    if (keepLayout) keep.insert(keep.end(), std::begin(combiningMarks), std::end(combiningMarks));
    const std::vector<unsigned char> bytes =
        facegen_test::subsetFont(facegen_test::readFile(facegen_test::dejaVuSansPath()), keep, keepLayout);
    GeneratedFace face;
    facegen::FaceBuildProgress progress;
    std::string error;
    EXPECT_EQ(facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale(), progress, face, error),
              facegen::FaceBuildResult::built)
        << error;
    return face;
}

const fonts::GlyphRecord& recordOf(const GeneratedFace& face, char32_t c)
{
    for (const fonts::GlyphRecord& g : face.glyphs)
        if (g.codepoint == uint32_t(c)) return g;
    static const fonts::GlyphRecord none{};
    ADD_FAILURE() << "no record for " << uint32_t(c);
    return none;
}

bool isMissing(const GeneratedFace& face, char32_t c)
{
    return std::find(face.missing.begin(), face.missing.end(), c) != face.missing.end();
}

TEST(ComposedFace, ComposedLettersKernAsTheirBaseLetters)
{
    const GeneratedFace face = faceWithout(0x1EA0, 0x1EF9, true);
    std::map<std::pair<int32_t, int32_t>, float> kerning;
    for (const fonts::KerningPair& p : face.kerning) kerning[{p.first, p.second}] = p.adjustment;
    const auto kern = [&](char32_t a, char32_t b) {
        const auto found = kerning.find({int32_t(a), int32_t(b)});
        return found == kerning.end() ? 0.0f : found->second;
    };
    int kerned = 0;
    for (char32_t letter = 0x1EA0; letter <= 0x1EF9; ++letter) {
        ASSERT_FALSE(isMissing(face, letter)) << uint32_t(letter);
        const char32_t base = char32_t(facegen::findDecomposition(letter)->base);
        for (const fonts::GlyphRecord& g : face.glyphs) {
            const char32_t other = char32_t(g.codepoint);
            const bool otherComposed = other >= 0x1EA0 && other <= 0x1EF9;
            const char32_t otherBase = otherComposed ? char32_t(facegen::findDecomposition(other)->base) : other;
            EXPECT_EQ(kern(letter, other), kern(base, otherBase)) << uint32_t(letter) << " " << uint32_t(other);
            EXPECT_EQ(kern(other, letter), kern(otherBase, base)) << uint32_t(other) << " " << uint32_t(letter);
            kerned += kern(letter, other) != 0.0f;
        }
    }
    EXPECT_GT(kerned, 100);  // Ỳ, Ỵ, Ỷ, Ỹ kern as Y does
}

// È to Î are composed from DejaVu Sans's own E and I and the accents of its
// À, Á and Â, which is how the full font draws them: the records match the
// full face's, and the fields put every texel clear of the edge on the side
// of the full font's own outline. Ë and Ï need a diaeresis, which only anchors
// could place: they show as "?".
TEST(ComposedFace, ComposedLettersDrawAsTheFullFontsAndTheRestShowAsQuestionMark)
{
    const GeneratedFace cut = faceWithout(0xC8, 0xCF, false);
    const GeneratedFace& full = facegen_test::dejaVuFace();
    EXPECT_EQ(cut.missing, (std::vector<char32_t>{0xCB, 0xCF}));
    const fonts::GlyphRecord& question = recordOf(cut, U'?');
    for (const char32_t c : {char32_t(0xCB), char32_t(0xCF)}) {
        const fonts::GlyphRecord& g = recordOf(cut, c);
        EXPECT_EQ(g.atlasLeft, question.atlasLeft);
        EXPECT_EQ(g.atlasBottom, question.atlasBottom);
        EXPECT_EQ(g.advance, question.advance);
    }

    std::string error;
    const std::vector<unsigned char>& bytes = facegen_test::dejaVuBytes();
    const std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
    ASSERT_NE(font, nullptr) << error;
    const double upem = facegen::unitsPerEm(*font);
    for (const char32_t c : {char32_t(0xC8), char32_t(0xC9), char32_t(0xCA), char32_t(0xCC), char32_t(0xCD), char32_t(0xCE)}) {
        SCOPED_TRACE(uint32_t(c));
        const fonts::GlyphRecord& a = recordOf(cut, c);
        const fonts::GlyphRecord& b = recordOf(full, c);
        EXPECT_EQ(a.advance, b.advance);
        // Within a font unit: DejaVu sets the accent of its Ì and Í one unit
        // off where it sets it on À and Á.
        EXPECT_NEAR(a.planeLeft, b.planeLeft, 1.01 / upem);
        EXPECT_NEAR(a.planeBottom, b.planeBottom, 1e-6);
        EXPECT_NEAR(a.planeRight, b.planeRight, 1.01 / upem);
        EXPECT_NEAR(a.planeTop, b.planeTop, 1e-6);

        facegen::GlyphOutline own;
        ASSERT_EQ(facegen::readGlyphOutline(*font, c, own, error), facegen::GlyphReadResult::read);
        const facegen_test::Polygons outline = facegen_test::flatten(own.shape);
        int checked = 0, wrongSide = 0;
        for (int y = a.atlasBottom; y < a.atlasTop; ++y) {
            for (int x = a.atlasLeft; x < a.atlasRight; ++x) {
                const facegen::Vec2 p{(a.planeLeft + (x - a.atlasLeft + 0.5) / 64.0) * upem,
                                      (a.planeBottom + (y - a.atlasBottom + 0.5) / 64.0) * upem};
                const double d = facegen_test::signedDistance(outline, p);
                if (std::abs(d) < upem / 64) continue;  // within a texel of the edge
                ++checked;
                const bool ink = cut.rgba[(size_t(y) * size_t(cut.atlasWidth) + size_t(x)) * 4 + 3] >= 128;
                wrongSide += ink != (d > 0);
            }
        }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(wrongSide, 0);
    }
}

} // namespace
