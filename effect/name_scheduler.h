#pragma once
// Which name is shown: the parsed list and the scheduler that advances it on
// bars, beats, a timer or the operator's trigger, in order or at random.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace lettora {

/// Values of the "Change" option.
enum ChangeMode : int32_t {
    ChangeEveryBar = 0,
    ChangeEveryTwoBars = 1,
    ChangeEveryBeat = 2,
    ChangeTimer = 3,
    ChangeManual = 4,
};

/// Labels of the "Change" option, label i for value i.
inline constexpr const char* changeLabels[] = {"Every Bar", "Every 2 Bars", "Every Beat", "Timer",
                                               "Manual (Next Name)"};
static_assert(std::size(changeLabels) == ChangeManual + 1, "one \"Change\" label per value");

/// Values of the "Order" option.
enum NameOrder : int32_t {
    OrderInList = 0,   ///< the list's order
    OrderRandom = 1,   ///< a pseudo-random order that never shows a name twice in a row
};

/// Labels of the "Order" option, label i for value i.
inline constexpr const char* orderLabels[] = {"In Order", "Random"};
static_assert(std::size(orderLabels) == OrderRandom + 1, "one \"Order\" label per value");

/// What one frame tells the scheduler.
struct ScheduleInput {
    bool nextName = false;     ///< "Next Name" fired since the previous frame
    ChangeMode change = ChangeEveryBar;   ///< "Change"
    float nameTime = 1.5f;     ///< "Name Time", seconds
    NameOrder order = OrderInList;         ///< "Order"
    double time = 0.0;         ///< frame time, seconds
    float deltaTime = 0.0f;    ///< frame step, seconds
    double beats = 0.0;        ///< beat position
    bool newBeat = false;      ///< a beat boundary was crossed
    bool newBar = false;       ///< a bar boundary was crossed
};

/// The name list and the scheduler's state; lives as long as the effect instance.
struct NameSchedule {
    std::vector<std::u32string> names;      ///< parsed names; never empty after the first frame
    uint64_t namesRevision = ~uint64_t(0);  ///< text revision the list was parsed from
    bool namesUppercase = true;             ///< whether the list was parsed upper-cased
    int32_t nameIndex = 0;                  ///< position of the shown name
    int64_t changeCount = 0;                ///< scheduled changes since construction
    float nameAge = 0.0f;                   ///< seconds since the last change or refresh
    float timerAccum = 0.0f;                ///< seconds collected towards the next timer change
};

/// Re-parses the list when the text revision or the upper-casing changed, or the list is empty;
/// a refresh restarts at the first name.
void refreshNames(NameSchedule& schedule, const std::string& text, uint64_t revision, bool uppercase);

/// Advances the shown name when this frame calls for it; at most one change per frame.
void scheduleName(NameSchedule& schedule, const ScheduleInput& input);

/// The random pick: a hash of the clock and the change count that avoids `current`;
/// -1 when eight draws all gave `current`.
int32_t randomNameIndex(double time, int64_t changeCount, int32_t count, int32_t current);

} // namespace lettora
