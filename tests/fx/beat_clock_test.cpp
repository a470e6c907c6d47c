/*
 * Steps a beat clock frame by frame and checks the beat position and the beat and bar signals it
 * returns. Each test starts with a fresh clock, hands it the host's tempo and phase through
 * setBeatInfo() where needed, then calls advance() for the frame. While running freely, the clock
 * adds up beats from tempo and elapsed time. Once the phase it is given moves, it follows the host
 * instead, and its position is 4 * (barCount + phase). The tests cover both modes and the change
 * between them.
 */
#include "fx/beat_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double frameStep = 1.0 / 60.0;

TEST(BeatClock, FirstFrameNeverSignalsABeatOrBar)
{
    fx::BeatClock clock;
    // This step ends at 1/30 of a beat; entering beat 0 and bar 0 is not signalled.
    const fx::BeatStep first = clock.advance(frameStep);
    EXPECT_FALSE(first.newBeat);
    EXPECT_FALSE(first.newBar);
}

TEST(BeatClock, RunsFreelyAtTwoBeatsPerSecondWithoutHostBeatInfo)
{
    fx::BeatClock clock;
    double beats = 0.0;
    int newBeats = 0;
    int newBars = 0;
    // 125 frames of 1/30 beat end at about 4.17, so beats 1 to 4 and the bar at 4 are passed.
    // Ending beyond 4 keeps rounding in the sum from deciding the counts.
    for (int frame = 0; frame < 125; ++frame) {
        const fx::BeatStep step = clock.advance(frameStep);
        beats = step.beats;
        newBeats += step.newBeat ? 1 : 0;
        newBars += step.newBar ? 1 : 0;
    }
    EXPECT_FLOAT_EQ(clock.bpm, 120.0f);
    EXPECT_NEAR(beats, 125.0 / 30.0, 1e-9);   // 2 beats per second at 120 beats per minute
    EXPECT_EQ(newBars, 1);
    EXPECT_EQ(newBeats, 4);
}

struct TempoCase {
    float tempo;      ///< value the host sends
    float expected;   ///< tempo the clock keeps
};

class BeatClockTempo : public testing::TestWithParam<TempoCase> {};

TEST_P(BeatClockTempo, KeepsOnlyTemposStrictlyBetweenOneAndOneThousand)
{
    fx::BeatClock clock;
    clock.setBeatInfo(GetParam().tempo, 0.0f);
    EXPECT_FLOAT_EQ(clock.bpm, GetParam().expected);
}

// A refused tempo leaves the default of 120. NaN compares false with both limits, so a check
// written to reject values outside them would let it through.
INSTANTIATE_TEST_SUITE_P(Tempi, BeatClockTempo,
                         testing::Values(TempoCase{1.0f, 120.0f}, TempoCase{1000.0f, 120.0f}, TempoCase{0.0f, 120.0f},
                                         TempoCase{-90.0f, 120.0f},
                                         TempoCase{std::numeric_limits<float>::quiet_NaN(), 120.0f},
                                         TempoCase{std::numeric_limits<float>::infinity(), 120.0f},
                                         TempoCase{999.9f, 999.9f}, TempoCase{1.5f, 1.5f}));

TEST(BeatClock, AcceptedTempoChangesTheFreeRunningRate)
{
    fx::BeatClock clock;
    clock.setBeatInfo(999.9f, 0.0f);
    clock.advance(0.1);
    // Phase 0 keeps the clock running freely, so two steps of 0.1 seconds add up to about 3.33
    // beats.
    EXPECT_NEAR(clock.advance(0.1).beats, 2.0 * 999.9f * 0.1 / 60.0, 1e-6);
}

struct PhaseCase {
    float phase;      ///< value the host sends
    float expected;   ///< stored phase
};

class BeatClockPhase : public testing::TestWithParam<PhaseCase> {};

TEST_P(BeatClockPhase, ReducesThePhaseIntoOneBar)
{
    fx::BeatClock clock;
    // A start other than 0 shows that a non-finite phase leaves the stored one alone instead of
    // clearing it.
    clock.hostPhase = 0.4f;
    clock.setBeatInfo(120.0f, GetParam().phase);
    EXPECT_FLOAT_EQ(clock.hostPhase, GetParam().expected);
}

// Finite phases keep their distance above the next lower whole number: -0.25 - (-1) = 0.75.
INSTANTIATE_TEST_SUITE_P(Phases, BeatClockPhase,
                         testing::Values(PhaseCase{1.0f, 0.0f}, PhaseCase{-0.25f, 0.75f}, PhaseCase{2.5f, 0.5f},
                                         PhaseCase{std::numeric_limits<float>::quiet_NaN(), 0.4f},
                                         PhaseCase{std::numeric_limits<float>::infinity(), 0.4f},
                                         PhaseCase{-std::numeric_limits<float>::infinity(), 0.4f}));

TEST(BeatClock, PhaseWrapCountsABar)
{
    fx::BeatClock clock;
    clock.setBeatInfo(120.0f, 0.8f);
    clock.advance(frameStep);
    clock.setBeatInfo(120.0f, 0.9f);
    const fx::BeatStep before = clock.advance(frameStep);
    // A fall of 0.8 counts as a wrap into the next bar. The position goes from 3.6 to 4 * (1 +
    // 0.1) = 4.4, so beats still run forward.
    clock.setBeatInfo(120.0f, 0.1f);
    const fx::BeatStep after = clock.advance(frameStep);
    EXPECT_EQ(clock.barCount, 1.0);
    EXPECT_NEAR(before.beats, 4.0 * 0.9, 1e-6);
    EXPECT_NEAR(after.beats, 4.0 * 1.1, 1e-6);
    EXPECT_TRUE(after.newBeat);
    EXPECT_TRUE(after.newBar);
}

TEST(BeatClock, SmallBackwardStepIsNotABar)
{
    fx::BeatClock clock;
    clock.setBeatInfo(120.0f, 0.5f);
    clock.advance(frameStep);
    clock.setBeatInfo(120.0f, 0.6f);
    const fx::BeatStep before = clock.advance(frameStep);
    // A fall of 0.4 is taken as a step back within the bar, from 2.4 to 0.8 beats. The whole beat
    // changes from 2 to 0, which signals a beat even though it went backwards.
    clock.setBeatInfo(120.0f, 0.2f);
    const fx::BeatStep after = clock.advance(frameStep);
    EXPECT_EQ(clock.barCount, 0.0);
    EXPECT_NEAR(after.beats - before.beats, -1.6, 1e-6);
    EXPECT_TRUE(after.newBeat);
    EXPECT_FALSE(after.newBar);
}

TEST(BeatClock, SwitchToFollowedModeComparesAgainstTheFreeRunningValue)
{
    fx::BeatClock clock;
    for (int frame = 0; frame < 100; ++frame)
        clock.advance(frameStep);   // free-running: about 3.3 beats
    // The position drops from beat 3 to 4 * 0.05 = 0.2. The whole beat differs, but both values
    // lie in bar 0, so only a beat is signalled.
    clock.setBeatInfo(120.0f, 0.05f);
    const fx::BeatStep switched = clock.advance(frameStep);
    EXPECT_TRUE(clock.phaseFollowed);
    EXPECT_NEAR(switched.beats, 0.2, 1e-6);
    EXPECT_TRUE(switched.newBeat);
    EXPECT_FALSE(switched.newBar);
}

TEST(BeatClock, ConstantHostPhaseKeepsTheClockFreeRunning)
{
    fx::BeatClock clock;
    fx::BeatStep last;
    for (int frame = 0; frame < 30; ++frame) {
        // A phase that stays at 0 never moves, so it must not hold the clock at beat 0: 30 frames
        // still give one beat.
        clock.setBeatInfo(120.0f, 0.0f);
        last = clock.advance(frameStep);
    }
    EXPECT_FALSE(clock.phaseFollowed);
    EXPECT_NEAR(last.beats, 1.0, 1e-9);
}

TEST(BeatClock, FollowedClockStandsStillWhenTheHostStopsMovingThePhase)
{
    fx::BeatClock clock;
    clock.setBeatInfo(120.0f, 0.1f);
    clock.advance(frameStep);
    clock.setBeatInfo(120.0f, 0.2f);
    const double moving = clock.advance(frameStep).beats;
    // No new beat information arrives before this step. The clock stays at 4 * 0.2 = 0.8 and does
    // not return to running freely.
    const fx::BeatStep still = clock.advance(frameStep);
    EXPECT_DOUBLE_EQ(still.beats, moving);
    EXPECT_FALSE(still.newBeat);
}

} // namespace
