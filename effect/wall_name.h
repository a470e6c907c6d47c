#pragma once
// The name on the wall. It is the schedule's name, unless that name's letters
// are still being made: then the name before it stays until they are ready,
// and the new name arrives (with its transition) the frame they are. A name
// whose letters are ready when its turn comes is shown exactly as the
// schedule has it, with the schedule's age and change count.

#include "effect/name_scheduler.h"

#include <cstdint>
#include <string>

namespace lettora {

/// The name shown, with what its transition needs.
class WallName {
public:
    WallName() { shown.reserve(256); }

    /// Whether the schedule has moved to a name the wall does not show yet.
    bool behind(const NameSchedule& schedule) const { return !following || !(keyOf(schedule) == key); }
    /// Once per frame: `ready` says whether the letters of the schedule's name are
    /// ready (asked only while the wall is behind). The wall takes that name when they
    /// are; else the name before stays and ages by `deltaTime`.
    void follow(const NameSchedule& schedule, bool ready, float deltaTime);
    /// Forgets the name shown (a new list that nothing on the wall may stand in for).
    void clear() { any = false; following = false; }

    /// Whether a name is on the wall.
    bool shows() const { return any; }
    /// The name on the wall.
    const std::u32string& name() const { return shown; }
    /// The schedule's change count when it came.
    int64_t changeCount() const { return changes; }
    /// Seconds it has been on the wall.
    float age() const { return seconds; }

private:
    /// Which name of which list the schedule shows.
    struct Key {
        uint64_t revision = ~uint64_t(0);   ///< the list
        bool uppercase = true;              ///< its casing
        int64_t changeCount = -1;           ///< the change that brought the name
        int32_t index = -1;                 ///< its place in the list
        bool operator==(const Key& o) const
        {
            return revision == o.revision && uppercase == o.uppercase && changeCount == o.changeCount &&
                   index == o.index;
        }
    };
    static Key keyOf(const NameSchedule& schedule)
    {
        return Key{schedule.namesRevision, schedule.namesUppercase, schedule.changeCount, schedule.nameIndex};
    }

    std::u32string shown;       ///< the name on the wall
    Key key;                    ///< the schedule's name it is, while following
    Key awaited;                ///< the schedule's name waited for, while behind
    int64_t changes = 0;        ///< its change count
    float seconds = 0.0f;       ///< its age
    float lag = 0.0f;           ///< the schedule's age of the name when it went up late
    bool any = false;           ///< a name is on the wall
    bool following = false;     ///< the wall shows the schedule's name
};

} // namespace lettora
