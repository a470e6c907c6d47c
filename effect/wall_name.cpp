/*
 * Each frame either ages the shown name by the schedule's clock, copies in the schedule's new
 * name, or keeps the old one while waiting.
 */
#include "effect/wall_name.h"

namespace lettora {

void WallName::follow(const NameSchedule& schedule, bool ready, float deltaTime)
{
    const Key now = keyOf(schedule);
    if (following && now == key) {
        // A name taken late at schedule age 0.3 has lag 0.3, so at 0.5 its age here is 0.2.
        seconds = schedule.nameAge - lag;
        return;
    }
    const bool firstFrame = !(now == awaited);
    awaited = now;
    const bool inList = schedule.nameIndex >= 0 && static_cast<size_t>(schedule.nameIndex) < schedule.names.size();
    if (ready && inList) {
        shown = schedule.names[static_cast<size_t>(schedule.nameIndex)];
        key = now;
        changes = schedule.changeCount;
        // Ready from its first frame: the name's transition runs as the schedule's does.
        lag = firstFrame ? 0.0f : schedule.nameAge;
        seconds = schedule.nameAge - lag;
        any = true;
        following = true;
        return;
    }
    following = false;
    // The schedule's age now belongs to the awaited name, so the old one ages by frame time.
    seconds += deltaTime;
}

} // namespace lettora
