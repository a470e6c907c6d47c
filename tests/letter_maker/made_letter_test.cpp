// Letters made beyond the built-in faces' atlases, from their source fonts at
// the faces' own scale, against FreeType's raster of the same glyphs: texel by
// texel and magnified as the letter shader draws them, they may differ only
// next to the outline.
#include "facegen/facegen.h"
#include "fonts/font_catalogue.h"
#include "fonts/font_sources.h"
#include "letter_maker/face_choice.h"
#include "tests/facegen/freetype_coverage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct MadeCase {
    int face;          ///< the built-in face
    char32_t letter;   ///< a letter its source font has and its atlas lacks
};

// GoogleTest calls this to print the parameter in failure messages. Ł comes out as the face's name
// followed by "U+141", since std::hex adds no leading zeros.
void PrintTo(const MadeCase& k, std::ostream* out)
{
    *out << fonts::fontDisplayName(k.face) << " U+" << std::hex << uint32_t(k.letter);
}

const MadeCase madeCases[] = {
    {0, U'Ł'},  {0, U'Ř'},  {1, U'Ő'},  {1, U'Ś'},  {2, U'Ж'},  {2, U'Я'},  {3, U'Ę'},  {4, U'Ş'},
    {6, U'Ţ'},  {7, U'Ž'},  {8, U'Ğ'},  {9, U'Ů'},  {10, U'Ж'}, {10, U'Ф'}, {11, U'Č'},
};

class MadeLetter : public ::testing::TestWithParam<MadeCase> {
protected:
    // A failed ASSERT here keeps the test body from running, so both tests may use frame, font and
    // image without checking them again.
    void SetUp() override
    {
        const MadeCase& k = GetParam();
        const fonts::FontFace& face = fonts::fontFace(k.face);
        ASSERT_EQ(text_lacks(face, k.letter), true) << "a letter beyond the atlas";
        ASSERT_EQ(fonts::inflateSourceFont(k.face, font), fonts::InflateResult::inflated);
        std::string error;
        letters = facegen::LetterFont::open(font.data(), font.size(), lettermaker::scaleOf(face), error);
        ASSERT_NE(letters, nullptr) << error;
        ASSERT_TRUE(letters->prepare(k.letter, letter, error)) << error;
        ASSERT_TRUE(letter.ink);
        frame = letter.box.frame;
        // The letter must have been prepared first: that step sets the box whose frame the drawn
        // image has to match in width and height.
        letters->draw(letter, image);
        ASSERT_EQ(image.width, frame.width);
        ASSERT_EQ(image.height, frame.height);
    }

    static bool text_lacks(const fonts::FontFace& face, char32_t c)
    {
        for (int32_t i = 0; i < face.glyphCount; ++i)
            if (face.glyphs[i].codepoint == uint32_t(c))
                return false;
        return true;
    }

    // Declared before letters, so the font bytes are destroyed after the LetterFont opened on
    // them. Both tests also hand them to FreeType.
    std::vector<unsigned char> font;
    std::unique_ptr<facegen::LetterFont> letters;
    facegen::PreparedLetter letter;
    facegen::FieldFrame frame;
    facegen::LetterImage image;
};

TEST_P(MadeLetter, TexelsMatchFreeTypeAwayFromTheOutline)
{
    const std::vector<unsigned char> coverage = facegen_test::freeTypeCoverage(font, GetParam().letter, frame, 1);
    ASSERT_EQ(coverage.size(), std::size_t(frame.width) * std::size_t(frame.height));
    int inkTexels = 0;
    for (const std::string& wrong : facegen_test::texelsOffFreeType(image.rgba, frame, coverage, inkTexels))
        ADD_FAILURE() << wrong;
    // Guards against an empty comparison: a blank picture and blank coverage would agree at each
    // texel.
    EXPECT_GT(inkTexels, 100);
}

TEST_P(MadeLetter, MagnifiedLetterMatchesFreeTypeAwayFromTheOutline)
{
    constexpr int zoom = 4;
    const std::vector<unsigned char> coverage = facegen_test::freeTypeCoverage(font, GetParam().letter, frame, zoom);
    // Zoom applies to both directions, so each texel has 4 x 4 = 16 samples; a 40 by 50 frame
    // would need 32000 coverage values.
    ASSERT_EQ(coverage.size(), std::size_t(frame.width) * std::size_t(frame.height) * zoom * zoom);
    const std::vector<std::string> wrong = facegen_test::magnifiedOffFreeType(image.rgba, frame, coverage, zoom);
    // Prints five mismatches at most to keep the log short; the size check below still fails on
    // any number.
    for (std::size_t i = 0; i < wrong.size() && i < 5; ++i)
        ADD_FAILURE() << wrong[i];
    EXPECT_EQ(wrong.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BuiltInFaces, MadeLetter, ::testing::ValuesIn(madeCases));

TEST(FaceScale, EachBuiltInFaceIsReadAtTheScaleItsAtlasWasMadeAt)
{
    for (int face = 0; face < fonts::fontCount(); ++face) {
        const facegen::FaceScale scale = lettermaker::scaleOf(fonts::fontFace(face));
        // Em size and range vary separately: face 6 expects 72 with range 10, face 11 expects 64
        // with range 8.
        EXPECT_EQ(scale.emTexels, face == 6 ? 72 : 64) << fonts::fontDisplayName(face);
        EXPECT_EQ(scale.range, face == 11 ? 8 : 10) << fonts::fontDisplayName(face);
    }
}

} // namespace
