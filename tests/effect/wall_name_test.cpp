// The name on the wall follows the schedule's name once its letters are
// ready: from its first frame, with the schedule's own age and change count;
// later, with its transition starting the frame it goes up, while the name
// before stays and ages.
#include "effect/wall_name.h"

#include <gtest/gtest.h>

namespace {

using lettora::NameSchedule;
using lettora::WallName;

NameSchedule scheduleOf(std::vector<std::u32string> names)
{
    NameSchedule schedule;
    schedule.names = std::move(names);
    schedule.namesRevision = 1;
    return schedule;
}

/// The schedule moves to its next name, as a change does.
void change(NameSchedule& schedule)
{
    schedule.changeCount += 1;
    schedule.nameIndex = (schedule.nameIndex + 1) % int32_t(schedule.names.size());
    schedule.nameAge = 0.0f;
}

/// One frame goes by without a change.
void age(NameSchedule& schedule, float step)
{
    schedule.nameAge += step;
}

TEST(WallName, ANameReadyFromItsFirstFrameIsTheSchedulesName)
{
    NameSchedule schedule = scheduleOf({U"ANNA", U"BEN"});
    WallName wall;
    EXPECT_FALSE(wall.shows());
    wall.follow(schedule, true, 0.02f);
    ASSERT_TRUE(wall.shows());
    EXPECT_EQ(wall.name(), U"ANNA");
    for (int frame = 0; frame < 3; ++frame) {
        age(schedule, 0.02f);
        EXPECT_FALSE(wall.behind(schedule));
        wall.follow(schedule, false, 0.02f);   // not asked again once shown
        EXPECT_EQ(wall.age(), schedule.nameAge);
    }
    change(schedule);
    EXPECT_TRUE(wall.behind(schedule));
    wall.follow(schedule, true, 0.02f);
    EXPECT_EQ(wall.name(), U"BEN");
    EXPECT_EQ(wall.changeCount(), schedule.changeCount);
    EXPECT_EQ(wall.age(), 0.0f);
}

TEST(WallName, TheNameBeforeStaysUntilTheLettersAreReadyThenTheNewOneStartsFromNothing)
{
    NameSchedule schedule = scheduleOf({U"ANNA", U"ŁUKASZ", U"BEN"});
    WallName wall;
    wall.follow(schedule, true, 0.02f);
    age(schedule, 0.5f);
    wall.follow(schedule, true, 0.5f);
    const float annaAge = wall.age();
    change(schedule);
    for (int frame = 1; frame <= 3; ++frame) {
        age(schedule, 0.02f);
        wall.follow(schedule, false, 0.02f);
        EXPECT_EQ(wall.name(), U"ANNA");
        EXPECT_EQ(wall.changeCount(), 0);
        EXPECT_NEAR(wall.age(), annaAge + 0.02f * float(frame), 1e-6);
    }
    // Ready on a later frame: it goes up now, its transition from the start.
    age(schedule, 0.02f);
    wall.follow(schedule, true, 0.02f);
    EXPECT_EQ(wall.name(), U"ŁUKASZ");
    EXPECT_EQ(wall.changeCount(), 1);
    EXPECT_EQ(wall.age(), 0.0f);
    age(schedule, 0.02f);
    wall.follow(schedule, false, 0.02f);
    EXPECT_NEAR(wall.age(), 0.02f, 1e-6);
}

TEST(WallName, NamesTheScheduleLeftWhileWaitingAreNeverShown)
{
    NameSchedule schedule = scheduleOf({U"ANNA", U"ŁUKASZ", U"ŻANETA"});
    WallName wall;
    wall.follow(schedule, true, 0.02f);
    change(schedule);
    wall.follow(schedule, false, 0.02f);
    change(schedule);
    wall.follow(schedule, false, 0.02f);
    EXPECT_EQ(wall.name(), U"ANNA");
    wall.follow(schedule, true, 0.02f);
    EXPECT_EQ(wall.name(), U"ŻANETA");
    EXPECT_EQ(wall.changeCount(), 2);
}

TEST(WallName, NothingIsShownBeforeTheFirstNameIsReady)
{
    NameSchedule schedule = scheduleOf({U"ŁUKASZ"});
    WallName wall;
    wall.follow(schedule, false, 0.02f);
    wall.follow(schedule, false, 0.02f);
    EXPECT_FALSE(wall.shows());
    age(schedule, 0.04f);
    wall.follow(schedule, true, 0.02f);
    EXPECT_TRUE(wall.shows());
    EXPECT_EQ(wall.age(), 0.0f) << "its first frame on the wall";
    // A new list is another name, even at the same place with the same change count.
    schedule.namesRevision = 2;
    schedule.names = {U"ŻANETA"};
    EXPECT_TRUE(wall.behind(schedule));
}

} // namespace
