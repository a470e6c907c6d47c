/*
 * Feeds a name schedule one input per frame and checks when it changes name, which name comes
 * next, and how its age and timer behave. The schedule is first filled by refreshNames;
 * scheduleName then updates that same object in place, so state carries from one call to the next.
 * Some tests take beat and bar edges from a simulated clock, while others set the flags by hand to
 * isolate a single decision.
 */
#include "effect/name_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lettora::NameSchedule;
using lettora::ScheduleInput;

NameSchedule scheduleOf(const char* text)
{
    NameSchedule schedule;
    lettora::refreshNames(schedule, text, 0, true);
    return schedule;
}

// Drives the scheduler with the beat position of a free-running 120 bpm clock at a fixed step.
struct BeatDriver {
    double step = 1.0 / 60.0;
    double time = 0.0;
    double beats = 0.0;
    // Negative until a first frame exists, so that frame reports neither a new beat nor a new bar.
    double previous = -1.0;

    ScheduleInput next(lettora::ChangeMode change)
    {
        time += step;
        beats += 2.0 * step;
        ScheduleInput input;
        input.change = change;
        input.time = time;
        input.deltaTime = static_cast<float>(step);
        input.beats = beats;
        if (previous >= 0.0) {
            // Comparing whole parts catches a crossing even when no frame lands exactly on the
            // beat: 3.99 to 4.02 sets both flags, 4.99 to 5.02 sets newBeat alone.
            input.newBeat = std::floor(beats) != std::floor(previous);
            input.newBar = std::floor(previous / 4.0) != std::floor(beats / 4.0);
        }
        previous = beats;
        return input;
    }
};

struct BeatCase {
    lettora::ChangeMode change;   ///< "Change"
    int frames;          ///< frames of 1/60 s at 120 bpm
    int64_t changes;     ///< expected changes
};

class BeatScheduling : public testing::TestWithParam<BeatCase> {};

TEST_P(BeatScheduling, ChangesFollowTheClock)
{
    NameSchedule schedule = scheduleOf("a b c d e");
    BeatDriver driver;
    for (int frame = 0; frame < GetParam().frames; ++frame)
        lettora::scheduleName(schedule, driver.next(GetParam().change));
    EXPECT_EQ(schedule.changeCount, GetParam().changes);
    // Names advance in list order and wrap, so 32 beat changes over five names end at index 2, and
    // 8 bar changes at index 3.
    EXPECT_EQ(schedule.nameIndex, GetParam().changes % 5);
}

// 975 frames at 120 bpm reach beat 32.5: 32 beat crossings, 8 bar crossings, of which
// the crossings into bars 2, 4, 6 and 8 are into even bars.
INSTANTIATE_TEST_SUITE_P(Modes, BeatScheduling,
                         testing::Values(BeatCase{lettora::ChangeEveryBar, 975, 8},
                                         BeatCase{lettora::ChangeEveryTwoBars, 975, 4},
                                         BeatCase{lettora::ChangeEveryBeat, 975, 32},
                                         BeatCase{lettora::ChangeManual, 975, 0}));

TEST(NameScheduling, TwoBarModeChangesOnEvenBarsAndOnTheTrigger)
{
    NameSchedule schedule = scheduleOf("a b c");
    BeatDriver driver;
    std::vector<double> changeBeats;
    for (int frame = 0; frame < 16 * 60; ++frame) {
        ScheduleInput input = driver.next(lettora::ChangeEveryTwoBars);
        const int64_t before = schedule.changeCount;
        lettora::scheduleName(schedule, input);
        if (schedule.changeCount != before)
            changeBeats.push_back(input.beats);
    }
    for (double beats : changeBeats)
        EXPECT_EQ(static_cast<int64_t>(std::floor(beats * 0.25)) % 2, 0) << beats;

    ScheduleInput trigger = driver.next(lettora::ChangeEveryTwoBars);
    trigger.newBar = false;
    trigger.nextName = true;
    const int64_t before = schedule.changeCount;
    lettora::scheduleName(schedule, trigger);
    EXPECT_EQ(schedule.changeCount, before + 1);
}

struct TwoBarCase {
    double beats;       ///< beat position of the frame
    bool newBar;        ///< the frame starts a bar
    bool nextName;      ///< "Next Name" fired since the previous frame
    bool advances;      ///< expected decision
};

class TwoBarDecision : public testing::TestWithParam<TwoBarCase> {};

TEST_P(TwoBarDecision, AdvancesOnEvenBarsAndOnEveryTrigger)
{
    NameSchedule schedule = scheduleOf("a b c");
    ScheduleInput input;
    input.change = lettora::ChangeEveryTwoBars;
    input.beats = GetParam().beats;
    input.newBar = GetParam().newBar;
    input.nextName = GetParam().nextName;
    lettora::scheduleName(schedule, input);
    // One frame makes at most one change: at beat 8.1 the even bar and the trigger coincide, and
    // the count is still 1.
    EXPECT_EQ(schedule.changeCount, GetParam().advances ? 1 : 0);
}

// Beat 8.1 lies in bar 2 (even), beat 4.1 in bar 1 (odd). The trigger on the
// frame that starts an odd bar must not be swallowed by the bar's decision.
INSTANTIATE_TEST_SUITE_P(Frames, TwoBarDecision,
                         testing::Values(TwoBarCase{8.1, true, false, true}, TwoBarCase{4.1, true, false, false},
                                         TwoBarCase{4.1, true, true, true}, TwoBarCase{8.1, true, true, true},
                                         TwoBarCase{5.5, false, true, true}, TwoBarCase{5.5, false, false, false}));

TEST(NameScheduling, TimerChangesOnThe91stFrameAtOneSixtieth)
{
    NameSchedule schedule = scheduleOf("a b");
    ScheduleInput input;
    input.change = lettora::ChangeTimer;
    input.nameTime = 1.5f;
    input.deltaTime = static_cast<float>(1.0 / 60.0);
    std::vector<int> changeFrames;
    for (int frame = 1; frame <= 400; ++frame) {
        const int64_t before = schedule.changeCount;
        lettora::scheduleName(schedule, input);
        if (schedule.changeCount != before)
            changeFrames.push_back(frame);
    }
    // Ninety steps nominally make 1.5 s, but the rounded single-precision sum is still just short
    // there, so frame 91 changes the name. The even spacing shows the timer restarting from zero;
    // carrying the surplus over would bring later changes forward.
    EXPECT_EQ(changeFrames, (std::vector<int>{91, 182, 273, 364}));
}

TEST(NameScheduling, NextNameInTimerModeKeepsTheTimerRunning)
{
    NameSchedule schedule = scheduleOf("a b c");
    ScheduleInput input;
    input.change = lettora::ChangeTimer;
    input.nameTime = 1.0f;
    input.deltaTime = 0.25f;
    lettora::scheduleName(schedule, input);
    lettora::scheduleName(schedule, input);
    input.nextName = true;
    // The trigger falls on the third frame, which still adds its 0.25 s to the timer. Quarter
    // steps are exact in binary, so the timer can be compared exactly.
    lettora::scheduleName(schedule, input);
    EXPECT_EQ(schedule.changeCount, 1);
    EXPECT_EQ(schedule.timerAccum, 0.75f);
    EXPECT_EQ(schedule.nameAge, 0.0f);
    input.nextName = false;
    lettora::scheduleName(schedule, input);
    // The fourth frame brings the timer to exactly 1.0 s, which already counts as reached, so a
    // second change follows directly and empties the timer.
    EXPECT_EQ(schedule.changeCount, 2);
    EXPECT_EQ(schedule.timerAccum, 0.0f);
}

TEST(NameScheduling, ManualTriggerAdvancesOncePerFrameAndAgesOtherwise)
{
    NameSchedule schedule = scheduleOf("a b c");
    ScheduleInput input;
    input.change = lettora::ChangeManual;
    input.deltaTime = 0.1f;
    // Both clock flags are set on purpose: manual mode must ignore them and merely add the frame's
    // time to the age.
    input.newBar = true;
    input.newBeat = true;
    lettora::scheduleName(schedule, input);
    EXPECT_EQ(schedule.changeCount, 0);
    EXPECT_FLOAT_EQ(schedule.nameAge, 0.1f);
    input.nextName = true;
    lettora::scheduleName(schedule, input);
    EXPECT_EQ(schedule.changeCount, 1);
    EXPECT_EQ(schedule.nameIndex, 1);
    EXPECT_EQ(schedule.nameAge, 0.0f);
}

TEST(NameScheduling, OneNameStillCountsEveryChange)
{
    NameSchedule schedule = scheduleOf("solo");
    ScheduleInput input;
    input.change = lettora::ChangeEveryBeat;
    input.newBeat = true;
    input.order = lettora::OrderRandom;
    input.deltaTime = 0.1f;
    for (int frame = 0; frame < 3; ++frame)
        lettora::scheduleName(schedule, input);
    // With a single name there is no other to pick, so the index stays 0, yet every beat counts as
    // a change and restarts the age.
    EXPECT_EQ(schedule.changeCount, 3);
    EXPECT_EQ(schedule.nameIndex, 0);
    EXPECT_EQ(schedule.nameAge, 0.0f);
}

TEST(NameScheduling, RandomOrderNeverRepeatsAndTwoNamesAlternate)
{
    for (const char* text : {"a b", "a b c d e f g"}) {
        NameSchedule schedule = scheduleOf(text);
        ScheduleInput input;
        input.change = lettora::ChangeEveryBeat;
        input.newBeat = true;
        input.order = lettora::OrderRandom;
        int previous = schedule.nameIndex;
        for (int frame = 0; frame < 500; ++frame) {
            // The pick hashes the time and the change count, so moving the time varies the draws
            // over the 500 frames.
            input.time = frame * 0.37;
            lettora::scheduleName(schedule, input);
            ASSERT_NE(schedule.nameIndex, previous) << text << " frame " << frame;
            ASSERT_GE(schedule.nameIndex, 0);
            ASSERT_LT(schedule.nameIndex, static_cast<int>(schedule.names.size()));
            previous = schedule.nameIndex;
        }
    }
}

TEST(NameScheduling, RandomPickIsTheSinglePrecisionHash)
{
    // First attempt of the pick for change 1 at t = 0: x = 2.7 * 127.1 + 311.7 in single precision.
    const float x = ((0.0f * 1.618f + 1.0f * 2.7f) + 0.0f) * 127.1f + 311.7f;
    // The sine is taken in double and narrowed before the multiplication; rounding elsewhere could
    // alter the fraction, since the large factor magnifies the last bits.
    const float s = static_cast<float>(std::sin(static_cast<double>(x))) * 43758.547f;
    const float h = s - std::floor(s);
    // A tiny negative s can make h round up to 1, giving 10, and the remainder folds that back to
    // 0.
    const int expected = static_cast<int>(h * 10.0f) % 10;
    // The current index is made to differ from the expected one, so the first attempt is not
    // rejected as a repeat.
    const int current = expected == 0 ? 1 : 0;
    EXPECT_EQ(lettora::randomNameIndex(0.0, 1, 10, current), expected);
}

TEST(NameScheduling, OutOfRangeIndexIsPulledBackWithoutAChange)
{
    NameSchedule schedule = scheduleOf("a b");
    schedule.nameIndex = 7;
    ScheduleInput input;
    input.change = lettora::ChangeManual;
    lettora::scheduleName(schedule, input);
    // Index 7 in a list of two returns to the first name, not to 7 % 2 = 1.
    EXPECT_EQ(schedule.nameIndex, 0);
}

} // namespace
