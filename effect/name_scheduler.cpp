/*
 * Keeps the name list and decides, frame by frame, which name is shown and for how long.
 * refreshNames rebuilds the list and restarts at the first name; scheduleName then either ages the
 * current name or moves to another, in list order or by a hashed pick. Both work on the same
 * NameSchedule, whose index, age, timer and change count carry over between frames.
 */
#include "effect/name_scheduler.h"

#include "effect/name_list.h"
#include "effect/sine_hash.h"
#include "text/unicode.h"

#include <cmath>

namespace lettora {

namespace {

// Adds the frame's time to timerAccum in timer mode, so it must run once per frame.
bool frameAdvances(NameSchedule& schedule, const ScheduleInput& input)
{
    switch (input.change) {
    case ChangeEveryBar:
        return input.nextName || input.newBar;
    case ChangeEveryTwoBars: {
        // The operator's trigger counts on every frame, also on one that starts an odd bar.
        if (input.nextName)
            return true;
        // Counts four beats to a bar: a new bar at beat 8 is bar 2 and advances, one at beat 4 is
        // bar 1 and does not.
        const int64_t bar = static_cast<int64_t>(std::floor(input.beats * 0.25));
        return input.newBar && bar % 2 == 0;
    }
    case ChangeEveryBeat:
        return input.nextName || input.newBeat;
    case ChangeTimer:
        schedule.timerAccum += input.deltaTime;
        if (schedule.timerAccum >= input.nameTime) {
            schedule.timerAccum = 0.0f;   // any excess is dropped so the period never runs short
            return true;
        }
        // A manual advance leaves timerAccum running, so the next timed change still comes when it
        // was due.
        return input.nextName;
    default:
        return input.nextName;
    }
}

} // namespace

void refreshNames(NameSchedule& schedule, const std::string& text, uint64_t revision, bool uppercase)
{
    // The text itself is not compared; an edit is noticed only through its revision.
    if (revision == schedule.namesRevision && !schedule.names.empty() && uppercase == schedule.namesUppercase)
        return;
    schedule.namesRevision = revision;
    schedule.namesUppercase = uppercase;
    std::u32string decoded = text::decodeUtf8(text);
    if (uppercase)
        decoded = text::toUpper(decoded);
    splitNames(decoded, schedule.names);
    schedule.nameIndex = 0;
    schedule.nameAge = 0.0f;
}

int32_t randomNameIndex(double time, int64_t changeCount, int32_t count, int32_t current)
{
    // Wrapped in double before narrowing, so a long-running clock keeps its fractions in float.
    const float t = static_cast<float>(std::fmod(time, 1000.0));
    const float n = static_cast<float>(count);
    int32_t r = current;
    // Each attempt shifts the hash input; if all eight land on the current name, the result is -1
    // and the caller takes the next in the list.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float h = sineHash((static_cast<float>(attempt) * 1.618f + static_cast<float>(changeCount) * 2.7f) + t);
        r = static_cast<int32_t>(h * n) % count;
        if (r != current)
            break;
    }
    return r != current && r >= 0 && r < count ? r : -1;
}

void scheduleName(NameSchedule& schedule, const ScheduleInput& input)
{
    const int32_t count = static_cast<int32_t>(schedule.names.size());
    if (!frameAdvances(schedule, input)) {
        schedule.nameAge += input.deltaTime;
        if (schedule.nameIndex < 0 || schedule.nameIndex >= count)
            schedule.nameIndex = 0;
        return;
    }
    schedule.changeCount += 1;
    const int32_t current = schedule.nameIndex;
    int32_t next = -1;
    if (input.order == OrderRandom && count > 1)
        next = randomNameIndex(input.time, schedule.changeCount, count, current);
    // The list wraps: with 8 names, index 7 is followed by 0.
    if (next < 0)
        next = count > 0 ? (current + 1) % count : 0;
    schedule.nameIndex = next >= 0 && next < count ? next : 0;
    schedule.nameAge = 0.0f;
}

} // namespace lettora
