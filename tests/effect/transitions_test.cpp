/*
 * Compares the numbers returned by the transition, name fitting and look selection functions with
 * values worked out by hand. The timeline and fitting checks are table driven: each row of a case
 * struct is handed to one parameterised body, which calls the function and compares its result
 * field by field. Each test builds its own inputs and no state passes between them, so they can
 * run in any order.
 */
#include "effect/look_table.h"
#include "effect/name_fit.h"
#include "effect/transitions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace lettora;

// A count of 0 must override the age: at age 0 with a count of 3, the timeline rows below expect
// flash 0.85, zoom 1.12, wipe 0 and glitch on.
TEST(Transitions, NothingPlaysBeforeTheFirstChange)
{
    for (TransitionKind kind : {TransitionCut, TransitionFlash, TransitionGlitch, TransitionWipe, TransitionZoom}) {
        EXPECT_EQ(flashLevel(kind, 0, 0.0f), 0.0f);
        const LetterTransition t = letterTransition(kind, 0, 0.0f);
        EXPECT_EQ(t.zoom, 1.0f);
        EXPECT_EQ(t.wipe, 1.0f);
        EXPECT_FALSE(t.glitch);
    }
}

struct TimelineCase {
    TransitionKind kind;   ///< "Transition"
    float age;      ///< nameAge, seconds
    float flash;    ///< expected flash level
    float zoom;     ///< expected zoom
    float wipe;     ///< expected wipe progress
    bool glitch;    ///< expected glitch state
};

class TransitionTimeline : public testing::TestWithParam<TimelineCase> {};

TEST_P(TransitionTimeline, ValuesFollowTheAgeOfTheName)
{
    const TimelineCase& c = GetParam();
    // The count 3 stands for a name that has already changed; with 0 every row would give the
    // neutral values.
    EXPECT_NEAR(flashLevel(c.kind, 3, c.age), c.flash, 1e-6f);
    const LetterTransition t = letterTransition(c.kind, 3, c.age);
    EXPECT_NEAR(t.zoom, c.zoom, 1e-6f);
    EXPECT_NEAR(t.wipe, c.wipe, 1e-6f);
    EXPECT_EQ(t.glitch, c.glitch);
}

// Flash falls linearly from 0.85 to 0 over 0.12 s, so 0.06 s gives 0.425. Wipe is age / 0.25 held
// at 1, so 0.1 s gives 0.4 and 0.3 s gives 1. Zoom is 1 + 0.12 * (1 - age / 0.25), so 0.125 s
// gives 1.06. The last row passes a value outside the five kinds and expects the same result as a
// cut.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionTimeline,
    testing::Values(TimelineCase{TransitionCut, 0.0f, 0.0f, 1.0f, 1.0f, false},
                    TimelineCase{TransitionFlash, 0.0f, 0.85f, 1.0f, 1.0f, false},
                    TimelineCase{TransitionFlash, 0.06f, 0.425f, 1.0f, 1.0f, false},
                    TimelineCase{TransitionFlash, 0.12f, 0.0f, 1.0f, 1.0f, false},
                    TimelineCase{TransitionGlitch, 0.0f, 0.0f, 1.0f, 1.0f, true},
                    TimelineCase{TransitionGlitch, 0.2f, 0.0f, 1.0f, 1.0f, false},
                    TimelineCase{TransitionWipe, 0.0f, 0.0f, 1.0f, 0.0f, false},
                    TimelineCase{TransitionWipe, 0.1f, 0.0f, 1.0f, 0.4f, false},
                    TimelineCase{TransitionWipe, 0.125f, 0.0f, 1.0f, 0.5f, false},
                    TimelineCase{TransitionWipe, 0.3f, 0.0f, 1.0f, 1.0f, false},
                    TimelineCase{TransitionZoom, 0.0f, 0.0f, 1.12f, 1.0f, false},
                    TimelineCase{TransitionZoom, 0.125f, 0.0f, 1.06f, 1.0f, false},
                    TimelineCase{TransitionZoom, 0.25f, 0.0f, 1.0f, 1.0f, false},
                    TimelineCase{static_cast<TransitionKind>(7), 0.0f, 0.0f, 1.0f, 1.0f, false}));

TEST(Transitions, GlitchShiftIsTheHashOfAgeFrameAndPosition)
{
    const float width = 1920.0f;
    for (int k = 0; k < 6; ++k) {
        const float age = 0.05f;
        // The age counts in whole steps of 1/60 s, so the shift holds still within a step. Here
        // 0.05 * 60 floors to 3, and k = 1 gives (3 + 3.3) * 127.1 + 311.7 = 1112.43.
        const float x = (std::floor(age * 60.0f) + static_cast<float>(k) * 3.3f) * 127.1f + 311.7f;
        // The sine is taken in double and narrowed before the multiplication. The comparison below
        // is exact, so another precision or order could change the last bits and fail.
        const float s = static_cast<float>(std::sin(static_cast<double>(x))) * 43758.547f;
        // The fraction less 0.5 lies between -0.5 and 0.5, which bounds the shift at 3% of the
        // width, 57.6 px here.
        const float expected = (s - std::floor(s) - 0.5f) * width * 0.06f;
        EXPECT_EQ(glitchShift(age, k, width), expected);
        EXPECT_LE(std::fabs(glitchShift(age, k, width)), width * 0.03f);
    }
    EXPECT_NE(glitchShift(0.05f, 0, width), glitchShift(0.05f, 1, width));
}

struct FitCase {
    const char* what;
    // The margin is a fraction of the height, even when the width is smaller: 0.3 in a 50 x 100
    // frame is 30 px.
    float width, height, margin;
    FitMode fit;
    float x0, y0, x1, y1;                 ///< ink box, em
    float left, bottom, right, top;       ///< expected ink box, pixels
};

class NameFitting : public testing::TestWithParam<FitCase> {};

TEST_P(NameFitting, InkBoxLandsWhereTheFitModeSays)
{
    const FitCase& c = GetParam();
    const NameFit fit = fitName(c.width, c.height, c.margin, c.fit, c.x0, c.y0, c.x1, c.y1);
    // An em coordinate maps to pixels as scale times value plus offset. In the first row 2 em of
    // ink fill 190 px, so sx = 95 and offX = 5 - 0.1 * 95 = -4.5.
    EXPECT_NEAR(c.x0 * fit.sx + fit.offX, c.left, 1e-3f) << c.what;
    EXPECT_NEAR(c.y0 * fit.sy + fit.offY, c.bottom, 1e-3f) << c.what;
    EXPECT_NEAR(c.x1 * fit.sx + fit.offX, c.right, 1e-3f) << c.what;
    EXPECT_NEAR(c.y1 * fit.sy + fit.offY, c.top, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NameFitting,
    testing::Values(
        // Margin 0.05 of 100 px = 5 px on every side.
        FitCase{"stretch fills the area", 200, 100, 0.05f, FitStretch, 0.1f, 0.0f, 2.1f, 0.7f, 5, 5, 195, 95},
        // Ink 4 x 1 em into 190 x 90: width limits, k = 47.5; block 190 x 47.5 centred vertically.
        FitCase{"fit inside, wide name", 200, 100, 0.05f, FitInside, 0.0f, 0.0f, 4.0f, 1.0f, 5, 26.25f, 195,
                73.75f},
        // Ink 1 x 1 em: height limits, 90 x 90 centred horizontally.
        FitCase{"fit inside, narrow name", 200, 100, 0.05f, FitInside, 0.0f, 0.0f, 1.0f, 1.0f, 55, 5, 145, 95},
        // Ink 4 x 1 em at 90 px/em: 360 px wide, overflowing by 80 px on each side.
        FitCase{"fit height overflows", 200, 100, 0.05f, FitHeight, 0.0f, 0.0f, 4.0f, 1.0f, -80, 5, 280, 95},
        // 2 x 0.3 x 100 = 60 > 50: negative width mirrors the block.
        FitCase{"margin wider than the frame", 50, 100, 0.3f, FitStretch, 0.0f, 0.0f, 1.0f, 1.0f, 30, 30, 20,
                70}));

TEST(Looks, CustomTakesTheColourControlsAndOthersTheTable)
{
    // The four colours share a type, so swapped arguments would still compile; 0.05 and 0.9 each
    // occur in just one of them and reveal a swap.
    const Rgb inDark{0.0f, 0.0f, 0.05f}, inLight{1, 1, 1}, outDark{0, 0, 0}, outLight{0.9f, 0.1f, 0.12f};
    const FrameLook custom = selectLook(customLook, inDark, inLight, outDark, outLight);
    EXPECT_EQ(custom.lightOutside.r, 0.9f);
    EXPECT_EQ(custom.darkInside.b, 0.05f);
    EXPECT_EQ(custom.mode, LookMode::Duotone);
    const FrameLook red = selectLook(0, inDark, inLight, outDark, outLight);
    EXPECT_EQ(red.darkOutside.r, 179.0f / 255.0f);
    EXPECT_EQ(red.lightInside.g, 34.0f / 255.0f);
    EXPECT_EQ(selectLook(4, inDark, inLight, outDark, outLight).mode, LookMode::NeonOutline);
    EXPECT_EQ(selectLook(-4, inDark, inLight, outDark, outLight).mode, LookMode::Duotone);
    EXPECT_EQ(selectLook(2, inDark, inLight, outDark, outLight).mode, LookMode::CameraInLetters);
    // An index past the table gives the caller's colour, as the custom look does.
    EXPECT_EQ(selectLook(lookCount + 3, inDark, inLight, outDark, outLight).lightOutside.r, 0.9f);
}

} // namespace
