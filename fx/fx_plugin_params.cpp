/*
 * Turns each declared control into a parameter description plus a stored value, then applies the
 * host's writes to those values and answers its queries. Every kind passes through declare, so one
 * index addresses a control's description, value and text alike. finishParameters has to run after
 * the last declaration, because it sizes the per-control arrays that both setters check before
 * accepting a write. An accepted number is limited by its kind and then drives the visibility
 * rules, whose flips wait as event flags until the host takes them, while changed texts raise a
 * revision and event triggers a count.
 */
#include "fx/fx_plugin.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace fx {

namespace {

// Longest text kept, in bytes; strnlen looks no further, so a longer host string is cut to its
// first 4096 bytes.
constexpr size_t longestText = 4096;

float clampUnit(float value)
{
    return value < 0.0f ? 0.0f : std::fmin(value, 1.0f);
}

std::string textOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

/// A description with the fields every kind shares.
ffgl::ParamInfo described(const char* name, uint32_t type, float defaultValue, const char* group)
{
    ffgl::ParamInfo info;
    info.name = textOrEmpty(name);
    info.type = type;
    info.defaultValue = defaultValue;
    info.group = textOrEmpty(group);
    return info;
}

} // namespace

int FxPlugin::declare(ffgl::ParamInfo info)
{
    // Value and text are appended for every kind, used or not, to keep both vectors in step with
    // the parameter indices. They are read from info before the last line moves it away.
    values.push_back(info.defaultValue);
    texts.push_back(info.defaultText);
    return static_cast<int>(AddParam(std::move(info)));
}

FloatControl FxPlugin::declareFloat(const char* name, float defaultValue, float min, float max, const char* group)
{
    ffgl::ParamInfo info = described(name, ffgl::FF_TYPE_STANDARD, defaultValue, group);
    info.min = min;
    info.max = max;
    return {declare(std::move(info))};
}

OptionControl<int> FxPlugin::declareOption(const char* name, const std::vector<std::string>& labels,
                                           int defaultIndex, const char* group)
{
    ffgl::ParamInfo info = described(name, ffgl::FF_TYPE_OPTION, static_cast<float>(defaultIndex), group);
    // Three labels give a maximum of 2. The empty case is split off because size() - 1 would wrap
    // round to a huge unsigned number.
    info.max = labels.empty() ? 0.0f : static_cast<float>(labels.size() - 1);
    for (size_t element = 0; element < labels.size(); ++element)
        info.elements.push_back(ffgl::ParamElement{labels[element], static_cast<float>(element)});
    return {declare(std::move(info))};
}

SwitchControl FxPlugin::declareBool(const char* name, bool defaultValue, const char* group)
{
    return {declare(described(name, ffgl::FF_TYPE_BOOLEAN, defaultValue ? 1.0f : 0.0f, group))};
}

EventControl FxPlugin::declareEvent(const char* name, const char* group)
{
    return {declare(described(name, ffgl::FF_TYPE_EVENT, 0.0f, group))};
}

TextControl FxPlugin::declareText(const char* name, const char* defaultText, const char* group)
{
    ffgl::ParamInfo info = described(name, ffgl::FF_TYPE_TEXT, 0.0f, group);
    info.defaultText = textOrEmpty(defaultText);
    return {declare(std::move(info))};
}

FileControl FxPlugin::declareFile(const char* name, std::vector<const char*> extensions, const char* group)
{
    ffgl::ParamInfo info = described(name, ffgl::FF_TYPE_FILE, 0.0f, group);
    info.fileExtensions = std::move(extensions);
    return {declare(std::move(info))};
}

ColorControl FxPlugin::declareColor(const char* name, float red, float green, float blue, const char* group)
{
    const std::string base = textOrEmpty(name);
    const struct {
        uint32_t type;
        std::string name;
        float value;
    } channels[3] = {
        {ffgl::FF_TYPE_RED, base, red},
        {ffgl::FF_TYPE_GREEN, base + "_green", green},
        {ffgl::FF_TYPE_BLUE, base + "_blue", blue},
    };
    // Only the first index is returned; the colour reader takes it and the next two, so the three
    // channels must be declared back to back in the order red, green, blue.
    const int first = static_cast<int>(GetNumParams());
    for (const auto& channel : channels)
        declare(described(channel.name.c_str(), channel.type, channel.value, group));
    return {first};
}

void FxPlugin::showOnlyWhile(const VisibilityRule& rule)
{
    // A negative decider, the default of a rule, means there is no rule, and the controls stay
    // visible.
    if (rule.decider < 0)
        return;
    // A rule with first 4 and count 3 puts the condition on controls 4, 5 and 6.
    for (int index = rule.first; index < rule.first + rule.count; ++index)
        AddShowCondition(static_cast<uint32_t>(index),
                         ffgl::ShowCondition{static_cast<uint32_t>(rule.decider), rule.shownOption});
}

void FxPlugin::finishParameters()
{
    // Until these arrays have their size, SetFloatParameter and SetTextParameter fail for every
    // index.
    const size_t count = GetNumParams();
    textRevisions.assign(count, 0);
    eventCounts.assign(count, 0);
    consumedEvents.assign(count, 0);
    displayTexts.assign(count, std::string());
    fileDisplays.assign(count, std::string());
    // Visibility starts from the declared defaults and queues nothing: pushing the same
    // defaults through the setters at instantiation then flips nothing either.
    shown.assign(count, 1);
    pendingEvents.assign(count, 0);
    for (size_t index = 0; index < count; ++index)
        shown[index] = meetsVisibilityRules(static_cast<int>(index)) ? 1 : 0;
}

bool FxPlugin::meetsVisibilityRules(int index) const
{
    const ffgl::ParamInfo* info = GetParamInfo(static_cast<uint32_t>(index));
    if (info == nullptr)
        return false;
    // The conditions are joined by "and", so a control without any is visible. A switch as decider
    // is stored as 0 or 1 and therefore compares as option 0 or 1. A decider index beyond the
    // values is ignored.
    for (const ffgl::ShowCondition& condition : info->shownWhile) {
        if (condition.decider < values.size() && optionIndex(values[condition.decider]) != condition.shownOption)
            return false;
    }
    return true;
}

void FxPlugin::updateVisibility(int decider)
{
    for (size_t index = 0; index < shown.size(); ++index) {
        const ffgl::ParamInfo* info = GetParamInfo(static_cast<uint32_t>(index));
        bool governed = false;
        // Only controls with a condition on this decider are evaluated again; the others cannot
        // have changed through its value.
        for (const ffgl::ShowCondition& condition : info->shownWhile)
            governed = governed || condition.decider == static_cast<uint32_t>(decider);
        if (!governed)
            continue;
        const uint8_t now = meetsVisibilityRules(static_cast<int>(index)) ? 1 : 0;
        if (now != shown[index]) {
            shown[index] = now;
            // The flag only says that visibility changed. Two flips before the host asks leave one
            // pending entry, and GetParamVisibility then gives the current state.
            pendingEvents[index] |= ffgl::FF_EVENT_FLAG_VISIBILITY;
        }
    }
}

bool FxPlugin::GetParamVisibility(uint32_t index) const
{
    return index < shown.size() && shown[index] != 0;
}

uint32_t FxPlugin::GetPendingParamEventCount() const
{
    uint32_t count = 0;
    for (uint64_t flags : pendingEvents)
        count += flags != 0 ? 1u : 0u;
    return count;
}

uint32_t FxPlugin::TakeParamEvents(ffgl::ParamEvent* events, uint32_t capacity)
{
    uint32_t written = 0;
    // Stops when the caller's array is full and leaves the remaining flags for the next call: with
    // three controls pending and a capacity of 2, the third is handed over next time.
    for (size_t index = 0; index < pendingEvents.size() && written < capacity; ++index) {
        if (pendingEvents[index] == 0)
            continue;
        events[written].ParameterNumber = static_cast<uint32_t>(index);
        events[written].eventFlags = pendingEvents[index];
        pendingEvents[index] = 0;
        ++written;
    }
    return written;
}

bool FxPlugin::consumeEvent(int index)
{
    if (index < 0 || index >= static_cast<int>(eventCounts.size()))
        return false;
    if (eventCounts[index] == consumedEvents[index])
        return false;
    // Catches up with the whole count at once, so triggers 4, 5 and 6 arriving between two calls
    // are reported as one.
    consumedEvents[index] = eventCounts[index];
    return true;
}

ffgl::FFResult FxPlugin::SetFloatParameter(uint32_t index, float value)
{
    const ffgl::ParamInfo* info = GetParamInfo(index);
    // NaN and infinities are refused here, so the comparisons below only see finite numbers.
    if (info == nullptr || index >= eventCounts.size() || !std::isfinite(value))
        return ffgl::FF_FAIL;
    float& stored = values[index];
    switch (info->type) {
    case ffgl::FF_TYPE_BOOLEAN:
    case ffgl::FF_TYPE_EVENT:
        // Counts only the change from off to on, so a host that repeats 1 triggers once until it
        // sends 0. The test needs the old value and must come before the store below.
        if (info->type == ffgl::FF_TYPE_EVENT && !switchOn(stored) && switchOn(value))
            eventCounts[index] += 1;
        stored = switchOn(value) ? 1.0f : 0.0f;
        break;
    case ffgl::FF_TYPE_OPTION:
        // The fraction is kept and only rounded on reading: with three labels, 1.6 is stored as it
        // is and read as option 2, while 7 is cut to 2.
        stored = value < 0.0f ? 0.0f : std::fmin(value, info->max);
        break;
    case ffgl::FF_TYPE_STANDARD:
        stored = value < info->min ? info->min : std::fmin(value, info->max);
        break;
    default:
        stored = clampUnit(value);
        break;
    }
    // Has to follow the store, because the rules are evaluated from the stored values.
    updateVisibility(static_cast<int>(index));
    return ffgl::FF_SUCCESS;
}

ffgl::FFResult FxPlugin::SetTextParameter(uint32_t index, const char* text)
{
    if (!IsTextParam(index) || index >= textRevisions.size())
        return ffgl::FF_FAIL;
    const size_t length = text != nullptr ? strnlen(text, longestText) : 0;
    std::string& stored = texts[index];
    // Sending the same text again leaves the revision and a file's display untouched, so the
    // effect sees no change. The length test comes first to keep memcmp away from a null text.
    if (stored.size() == length && (length == 0 || std::memcmp(stored.data(), text, length) == 0))
        return ffgl::FF_SUCCESS;
    stored.assign(text != nullptr ? text : "", length);
    textRevisions[index] += 1;
    // The display described the file at the old path, so the new path shows until the effect sets
    // another.
    fileDisplays[index].clear();
    return ffgl::FF_SUCCESS;
}

float FxPlugin::GetFloatParameter(uint32_t index)
{
    return index < values.size() ? values[index] : 0.0f;
}

char* FxPlugin::GetTextParameter(uint32_t index)
{
    if (index >= texts.size())
        return nullptr;
    // Points into the stored string, so the pointer holds only until the next accepted change of
    // this text.
    return const_cast<char*>(texts[index].c_str());
}

char* FxPlugin::GetParameterDisplay(uint32_t index)
{
    const ffgl::ParamInfo* info = GetParamInfo(index);
    if (info == nullptr || index >= displayTexts.size())
        return nullptr;
    const float value = values[index];
    // Each control has its own buffer, so asking for one display leaves the pointer returned for
    // another intact; a new call for the same control may invalidate it.
    std::string& display = displayTexts[index];
    switch (info->type) {
    case ffgl::FF_TYPE_OPTION: {
        const int option = optionIndex(value);
        display = option >= 0 && option < static_cast<int>(info->elements.size()) ? info->elements[option].name : "";
        break;
    }
    case ffgl::FF_TYPE_BOOLEAN:
    case ffgl::FF_TYPE_EVENT:
        display = switchOn(value) ? "On" : "Off";
        break;
    case ffgl::FF_TYPE_TEXT:
        display = texts[index];
        break;
    case ffgl::FF_TYPE_FILE:
        display = fileDisplays[index].empty() ? texts[index] : fileDisplays[index];
        break;
    default: {
        // Even the largest finite float fits: sign, 39 digits, point and two decimals make 43
        // characters plus the terminator.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
        display = buffer;
        break;
    }
    }
    return const_cast<char*>(display.c_str());
}

} // namespace fx
