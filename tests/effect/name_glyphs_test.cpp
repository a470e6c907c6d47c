// Where the shown name's glyphs land, without GL: the fit places them, the
// wipe judges each fitted glyph, zoom and glitch move the corners after that.
#include "effect/name_glyphs.h"
#include "fonts/font_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

text::FontAtlas defaultFaceTables()
{
    text::FontAtlas font;
    const fonts::FontFace& face = fonts::defaultFontFace();
    font.adoptFace(face, face.atlasWidth, face.atlasHeight);
    return font;
}

lettora::NameGlyphFrame frameOf(const lettora::LetterTransition& transition, float nameAge)
{
    lettora::NameGlyphFrame frame;
    frame.width = 400.0f;
    frame.height = 120.0f;
    frame.margin = 0.05f;
    frame.fit = lettora::FitInside;
    frame.spacing = 0.02f;
    frame.transition = transition;
    frame.nameAge = nameAge;
    return frame;
}

struct TransitionCase {
    const char* what;
    float zoom;     ///< zoom factor
    float wipe;     ///< wipe progress
    bool glitch;    ///< glitch running
};

class NameGlyphPlacement : public testing::TestWithParam<TransitionCase> {};

// Every case is checked against the same name placed with no transition: the
// wipe tests that fitted centre, zoom scales about the frame centre, and the
// glitch shifts each glyph by the hash of its code-point position in the name.
TEST_P(NameGlyphPlacement, TransitionMovesTheFittedGlyphs)
{
    const text::FontAtlas font = defaultFaceTables();
    const std::u32string name = U"AB C  DE";   // spaces count in the positions
    const float age = 0.05f;
    lettora::NameGlyphScratch scratch;
    std::vector<lettora::PlacedGlyph> still;
    ASSERT_TRUE(lettora::buildNameGlyphs(name, font, frameOf(lettora::LetterTransition(), age), scratch, still));
    ASSERT_EQ(still.size(), 5u);
    const std::vector<int32_t> positions = {still[0].charIndex, still[1].charIndex, still[2].charIndex,
                                            still[3].charIndex, still[4].charIndex};
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 3, 6, 7}));

    lettora::LetterTransition transition;
    transition.zoom = GetParam().zoom;
    transition.wipe = GetParam().wipe;
    transition.glitch = GetParam().glitch;
    const lettora::NameGlyphFrame frame = frameOf(transition, age);
    std::vector<lettora::PlacedGlyph> moved;
    ASSERT_TRUE(lettora::buildNameGlyphs(name, font, frame, scratch, moved));
    ASSERT_EQ(moved.size(), still.size());
    const float cx = frame.width * 0.5f;
    const float cy = frame.height * 0.5f;
    for (size_t i = 0; i < still.size(); ++i) {
        SCOPED_TRACE(std::string(GetParam().what) + ", glyph " + std::to_string(i));
        const lettora::PlacedGlyph& s = still[i];
        const lettora::PlacedGlyph& m = moved[i];
        const float shift =
            GetParam().glitch ? lettora::glitchShift(age, s.charIndex, frame.width) : 0.0f;
        EXPECT_FLOAT_EQ(m.left, (s.left - cx) * GetParam().zoom + cx + shift);
        EXPECT_FLOAT_EQ(m.right, (s.right - cx) * GetParam().zoom + cx + shift);
        EXPECT_FLOAT_EQ(m.bottom, (s.bottom - cy) * GetParam().zoom + cy);
        EXPECT_FLOAT_EQ(m.top, (s.top - cy) * GetParam().zoom + cy);
        const bool shown = (s.left + s.right) * 0.5f / frame.width <= GetParam().wipe;
        EXPECT_EQ(m.visible, shown ? 1.0f : 0.0f);
        EXPECT_EQ(m.s0, s.s0);
        EXPECT_EQ(m.t1, s.t1);
        EXPECT_EQ(m.charIndex, s.charIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, NameGlyphPlacement,
                         testing::Values(TransitionCase{"cut", 1.0f, 1.0f, false},
                                         TransitionCase{"wipe at 0.4", 1.0f, 0.4f, false},
                                         TransitionCase{"wipe at 0", 1.0f, 0.0f, false},
                                         TransitionCase{"zoom 1.12", 1.12f, 1.0f, false},
                                         TransitionCase{"glitch", 1.0f, 1.0f, true},
                                         TransitionCase{"zoom with a wipe judged before it", 1.5f, 0.5f, false}));

// The glitch takes the character's position in the name, spaces included, not
// the glyph's place among the drawn glyphs: "A B" shifts its "B" as position 2.
TEST(NameGlyphs, GlitchShiftFollowsTheCharacterPositionNotTheGlyphCount)
{
    const text::FontAtlas font = defaultFaceTables();
    lettora::LetterTransition glitch;
    glitch.glitch = true;
    const float age = 0.1f;
    lettora::NameGlyphScratch scratch;
    std::vector<lettora::PlacedGlyph> still;
    std::vector<lettora::PlacedGlyph> shaken;
    ASSERT_TRUE(lettora::buildNameGlyphs(U"A B", font, frameOf(lettora::LetterTransition(), age), scratch, still));
    ASSERT_TRUE(lettora::buildNameGlyphs(U"A B", font, frameOf(glitch, age), scratch, shaken));
    ASSERT_EQ(shaken.size(), 2u);
    const float width = frameOf(glitch, age).width;
    EXPECT_FLOAT_EQ(shaken[1].left - still[1].left, lettora::glitchShift(age, 2, width));
    ASSERT_NE(lettora::glitchShift(age, 2, width), lettora::glitchShift(age, 1, width));
}

TEST(NameGlyphs, NameWithoutInkPlacesNothing)
{
    const text::FontAtlas font = defaultFaceTables();
    lettora::NameGlyphScratch scratch;
    std::vector<lettora::PlacedGlyph> placed(3);
    EXPECT_FALSE(lettora::buildNameGlyphs(U"   ", font, frameOf(lettora::LetterTransition(), 0.0f), scratch, placed));
    EXPECT_TRUE(placed.empty());
    EXPECT_FALSE(lettora::buildNameGlyphs(U"", font, frameOf(lettora::LetterTransition(), 0.0f), scratch, placed));
}

} // namespace
