// What a host's browser and panel take from a plug-in besides its parameter
// table (FFGL 2.1): the thumbnail, parameter visibility and the parameter
// event queue. The strict host also checks the answers against the ABI.

#include "host/plugin_host.h"

#include "host/thumbnail_pixels.h"

#include <algorithm>

namespace host {

namespace {

// A thumbnail is a small picture; anything larger is a broken answer, not a buffer to allocate.
constexpr uint32_t largestThumbnailSide = 4096;
// Words after the announced pixels, filled with a pattern the plug-in must leave alone.
constexpr size_t thumbnailGuardWords = 64;
constexpr uint32_t thumbnailGuardValue = 0x5AA5C33Cu;

} // namespace

// Records an answer that breaks the ABI. Unlike the state checks in call, this needs strict mode
// but no attached output, so it already works while load reads file extensions.
void PluginHost::protocolViolation(uint32_t code, const std::string& item, const std::string& detail)
{
    if (strict)
        seenViolations.push_back(StateViolation{functionCodeName(code), item, detail});
}

// Asks twice: once without a buffer for the size, once with a buffer for the pixels. Both calls go
// to the module without an instance, so this works before instantiate.
bool PluginHost::readThumbnail(Image& image, std::string& error)
{
    const std::string name = "plug-in " + pluginMetadata.identity.name;
    ffgl::GetThumbnailStruct query{0, 0, nullptr};
    if (callWithPointer(ffgl::FF_GET_THUMBNAIL, &query, nullptr).UIntValue != ffgl::FF_SUCCESS) {
        error = name + " has no thumbnail";
        return false;
    }
    // The limit bounds the allocation below to 4096 x 4096, or 16,777,216 pixels plus the guard
    // words, and keeps both sides within int for the conversion at the end.
    if (query.width == 0 || query.height == 0 || query.width > largestThumbnailSide ||
        query.height > largestThumbnailSide) {
        error = name + " announces a thumbnail of " + std::to_string(query.width) + "x" +
                std::to_string(query.height);
        return false;
    }
    const size_t count = static_cast<size_t>(query.width) * query.height;
    // Every word starts as the guard value, but only those behind the pixels are examined later.
    // For 160x120 the pixels take words 0 to 19199 and the guard words 19200 to 19263.
    std::vector<uint32_t> values(count + thumbnailGuardWords, thumbnailGuardValue);
    // A second structure keeps the first answer intact, so that the two sizes can be compared.
    ffgl::GetThumbnailStruct fetch{query.width, query.height, values.data()};
    if (callWithPointer(ffgl::FF_GET_THUMBNAIL, &fetch, nullptr).UIntValue != ffgl::FF_SUCCESS) {
        error = name + " refused to copy its thumbnail";
        return false;
    }
    if (fetch.width != query.width || fetch.height != query.height) {
        error = name + " answered its thumbnail's size as " + std::to_string(query.width) + "x" +
                std::to_string(query.height) + ", then " + std::to_string(fetch.width) + "x" +
                std::to_string(fetch.height);
        return false;
    }
    // A changed guard word is recorded as a violation but does not fail the read, as the announced
    // pixels are there all the same.
    if (std::any_of(values.begin() + static_cast<std::ptrdiff_t>(count), values.end(),
                    [](uint32_t word) { return word != thumbnailGuardValue; }))
        protocolViolation(ffgl::FF_GET_THUMBNAIL, "thumbnail", "wrote past the " + std::to_string(count) +
                                                                   " pixels it announced");
    image = imageFromThumbnailValues(static_cast<int>(query.width), static_cast<int>(query.height), values.data());
    return true;
}

int PluginHost::parameterVisibility(uint32_t index)
{
    if (instance == nullptr)
        return -1;
    const uint32_t answer = callWithValue(ffgl::FF_GET_PARAMETER_VISIBILITY, index, instance).UIntValue;
    // The answer is compared with both known values, so FF_FAIL or some other number becomes -1
    // instead of passing for shown.
    return answer == ffgl::FF_TRUE ? 1 : answer == ffgl::FF_FALSE ? 0 : -1;
}

bool PluginHost::pendingParameterEvents(uint32_t& count)
{
    if (instance == nullptr)
        return false;
    // Zero capacity and no array turn the request into a plain question for the count.
    ffgl::GetParamEventsStruct query{0, nullptr};
    if (callWithPointer(ffgl::FF_GET_PARAMETER_EVENTS, &query, instance).UIntValue != ffgl::FF_SUCCESS)
        return false;
    count = query.numEvents;
    return true;
}

bool PluginHost::takeParameterEvents(uint32_t capacity, std::vector<ffgl::ParamEvent>& events)
{
    events.clear();
    if (instance == nullptr)
        return false;
    // One spare slot past the capacity shows a plug-in that writes more than it was offered.
    std::vector<ffgl::ParamEvent> array(static_cast<size_t>(capacity) + 1, ffgl::ParamEvent{ffgl::FF_FAIL, 0});
    // numEvents works both ways: it goes in as the capacity and comes back as the number of events
    // written.
    ffgl::GetParamEventsStruct request{capacity, array.data()};
    if (callWithPointer(ffgl::FF_GET_PARAMETER_EVENTS, &request, instance).UIntValue != ffgl::FF_SUCCESS)
        return false;
    // Overrun is noticed by the claimed count or by the spare slot. With capacity 4, slot 4 must
    // still hold FF_FAIL as its parameter number.
    if (request.numEvents > capacity || array[capacity].ParameterNumber != ffgl::FF_FAIL) {
        protocolViolation(ffgl::FF_GET_PARAMETER_EVENTS, "parameter events",
                          "wrote more than the capacity of " + std::to_string(capacity));
        return false;
    }
    events.assign(array.begin(), array.begin() + request.numEvents);
    return true;
}

bool PluginHost::drainParameterEvents(uint32_t capacity, std::vector<ffgl::ParamEvent>& events)
{
    events.clear();
    // With zero capacity no event could be handed over, so the request is refused at once.
    if (instance == nullptr || capacity == 0)
        return false;
    if (strict) {
        ffgl::GetParamEventsStruct orphan{0, nullptr};
        // A queue belongs to an instance, so asking without one has to fail. This probe is made
        // only in strict mode.
        if (callWithPointer(ffgl::FF_GET_PARAMETER_EVENTS, &orphan, nullptr).UIntValue != ffgl::FF_FAIL)
            protocolViolation(ffgl::FF_GET_PARAMETER_EVENTS, "parameter events", "answered without an instance");
    }
    uint32_t announced = 0;
    if (!pendingParameterEvents(announced))
        return false;
    const uint32_t parameterCount = static_cast<uint32_t>(pluginMetadata.parameters.size());
    std::vector<ffgl::ParamEvent> taken;
    // Counts down from the announced number: 5 events with capacity 2 are taken as 2, 2 and 1,
    // leaving 3, 1 and 0.
    uint32_t left = announced;
    while (left > 0 && capacity > 0) {
        if (!takeParameterEvents(capacity, taken))
            return false;
        // An empty batch would leave the remaining count unchanged and the loop would not end. The
        // shortfall is reported after the loop.
        if (taken.empty())
            break;
        for (const ffgl::ParamEvent& event : taken) {
            // Looks through the events of earlier batches and of this one, since each is appended
            // right after its check.
            const bool seen = std::any_of(events.begin(), events.end(), [&](const ffgl::ParamEvent& earlier) {
                return earlier.ParameterNumber == event.ParameterNumber;
            });
            if (seen || event.ParameterNumber >= parameterCount || event.eventFlags == 0)
                protocolViolation(ffgl::FF_GET_PARAMETER_EVENTS, "parameter events",
                                  "handed out parameter " + std::to_string(event.ParameterNumber) + " with flags " +
                                      std::to_string(event.eventFlags) +
                                      (seen ? " twice" : event.eventFlags == 0 ? " (no flag)" : " (no such parameter)"));
            // A faulty event is passed on as well; the violation only notes it.
            events.push_back(event);
        }
        // Stops at zero when more came than was announced, because the unsigned subtraction would
        // wrap around.
        left = taken.size() < left ? left - static_cast<uint32_t>(taken.size()) : 0;
        uint32_t stillPending = 0;
        // After 2 of 5 events the plug-in must still count 3. A refused count is not reported
        // here.
        if (strict && pendingParameterEvents(stillPending) && stillPending != left)
            protocolViolation(ffgl::FF_GET_PARAMETER_EVENTS, "parameter events",
                              "handed out " + std::to_string(events.size()) + " of " + std::to_string(announced) +
                                  " but still counts " + std::to_string(stillPending));
    }
    // A wrong total is a violation, not a failure: the caller still gets true and the events that
    // did arrive.
    if (events.size() != announced)
        protocolViolation(ffgl::FF_GET_PARAMETER_EVENTS, "parameter events",
                          "announced " + std::to_string(announced) + " but handed out " +
                              std::to_string(events.size()));
    return true;
}

} // namespace host
