// The "Names" parsing and the scheduler on arbitrary text and frame values.
// Checked besides the sanitizers: the list is never empty, no name is empty
// or starts or ends with a space, no name holds a separator of the mode the
// text chose, the names appear in the text's order, a refresh restarts at the
// first name, and after every scheduled frame the shown index lies in the list.
#include "effect/name_list.h"
#include "effect/name_scheduler.h"
#include "fuzz_check.h"
#include "text/unicode.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

namespace {

using fuzzcheck::require;

bool isListSeparator(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U',';
}

void checkNames(const std::u32string& text, const std::vector<std::u32string>& names)
{
    require(!names.empty(), "an empty name list");
    const bool barMode = text.find(U'|') != std::u32string::npos;
    if (names.size() == 1 && names[0] == U"Qor" && text.find(U"Qor") == std::u32string::npos) {
        // The fallback: only when the text holds nothing but separators and spaces.
        for (char32_t c : text)
            require(c == U' ' || (barMode ? c == U'|' : isListSeparator(c)), "a text with a name fell back to Qor");
        return;
    }
    size_t searchFrom = 0;
    for (const std::u32string& name : names) {
        require(!name.empty(), "an empty name");
        require(name.front() != U' ' && name.back() != U' ', "a name with spaces around it");
        for (char32_t c : name)
            require(barMode ? c != U'|' : !isListSeparator(c), "a separator inside a name");
        const size_t found = text.find(name, searchFrom);
        require(found != std::u32string::npos, "a name not found in order in the text");
        searchFrom = found + name.size();
    }
}

/// A finite double in a range a frame can hold.
double frameValue(FuzzedDataProvider& fuzz, double limit)
{
    const double value = fuzz.ConsumeFloatingPointInRange<double>(-limit, limit);
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fuzz(data, size);
    const std::string text = fuzz.ConsumeRandomLengthString(6000);

    std::vector<std::u32string> split{U"left over"};
    const std::u32string decoded = text::decodeUtf8(text);
    lettora::splitNames(decoded, split);
    checkNames(decoded, split);

    lettora::NameSchedule schedule;
    const bool uppercase = fuzz.ConsumeBool();
    lettora::refreshNames(schedule, text, 0, uppercase);
    require(schedule.nameIndex == 0 && schedule.nameAge == 0.0f, "a refresh did not restart");
    checkNames(uppercase ? text::toUpper(decoded) : decoded, schedule.names);

    // Frames as the frame loop can produce them: finite times, steps of at most
    // 0.1 s, beat positions that stay within what a long show reaches.
    double time = frameValue(fuzz, 1e7);
    double beats = frameValue(fuzz, 1e9);
    for (int frame = 0; frame < 256 && fuzz.remaining_bytes() > 0; ++frame) {
        lettora::ScheduleInput input;
        input.nextName = fuzz.ConsumeBool();
        // Values beyond the labels too: the scheduler must take any option value.
        input.change = static_cast<lettora::ChangeMode>(fuzz.ConsumeIntegralInRange<int32_t>(-1, 6));
        input.nameTime = fuzz.ConsumeFloatingPointInRange<float>(0.0f, 10.0f);
        input.order = static_cast<lettora::NameOrder>(fuzz.ConsumeIntegralInRange<int32_t>(0, 2));
        input.deltaTime = fuzz.ConsumeFloatingPointInRange<float>(0.0f, 0.1f);
        time += input.deltaTime;
        beats += fuzz.ConsumeFloatingPointInRange<double>(-2.0, 2.0);
        input.time = time;
        input.beats = beats;
        input.newBeat = fuzz.ConsumeBool();
        input.newBar = fuzz.ConsumeBool();
        if (fuzz.ConsumeIntegralInRange<int>(0, 31) == 0) {
            // The operator edits the text or flips "Uppercase" mid-show.
            const std::string edited = fuzz.ConsumeRandomLengthString(300);
            lettora::refreshNames(schedule, edited, static_cast<uint64_t>(frame) + 1, fuzz.ConsumeBool());
            require(schedule.nameIndex == 0, "an edit did not restart at the first name");
        }
        const int64_t changesBefore = schedule.changeCount;
        const int32_t shownBefore = schedule.nameIndex;
        lettora::scheduleName(schedule, input);
        const int32_t count = static_cast<int32_t>(schedule.names.size());
        require(schedule.nameIndex >= 0 && schedule.nameIndex < count, "the shown name is outside the list");
        require(schedule.changeCount - changesBefore <= 1, "more than one change in a frame");
        if (schedule.changeCount != changesBefore && input.order == lettora::OrderRandom && count > 1)
            require(schedule.nameIndex != shownBefore, "random order repeated the shown name");
        require(std::isfinite(schedule.nameAge) && schedule.nameAge >= 0.0f, "a broken name age");
    }
    return 0;
}
