#include "fx/fx_plugin.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace fx {

namespace {

constexpr size_t longestText = 4096;

uint32_t hostType(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Float:
        return ffgl::FF_TYPE_STANDARD;
    case ParamKind::Option:
        return ffgl::FF_TYPE_OPTION;
    case ParamKind::Bool:
        return ffgl::FF_TYPE_BOOLEAN;
    case ParamKind::Event:
        return ffgl::FF_TYPE_EVENT;
    case ParamKind::Text:
        return ffgl::FF_TYPE_TEXT;
    case ParamKind::ColorRed:
        return ffgl::FF_TYPE_RED;
    case ParamKind::ColorGreen:
        return ffgl::FF_TYPE_GREEN;
    case ParamKind::ColorBlue:
        return ffgl::FF_TYPE_BLUE;
    }
    return ffgl::FF_TYPE_STANDARD;
}

float clampUnit(float value)
{
    return value < 0.0f ? 0.0f : std::fmin(value, 1.0f);
}

} // namespace

int FxPlugin::appendControl(ParamKind kind, const char* name, float min, float max, float value, const char* text)
{
    const int index = static_cast<int>(records.size());
    ParamRecord record;
    record.kind = kind;
    record.name = name != nullptr ? name : "";
    record.min = min;
    record.max = max;
    records.push_back(std::move(record));
    values.push_back(value);
    texts.emplace_back(text != nullptr ? text : "");
    return index;
}

FloatControl FxPlugin::declareFloat(const char* name, float defaultValue, float min, float max, const char* group)
{
    const int index = appendControl(ParamKind::Float, name, min, max, defaultValue, nullptr);
    SetParamInfo(index, name, hostType(ParamKind::Float), defaultValue);
    // Registration clamps standard defaults to 0..1; hosts must see the real one.
    SetParamDefault(index, defaultValue);
    SetParamRange(index, min, max);
    if (group != nullptr)
        SetParamGroup(index, group);
    return {index};
}

OptionControl<int> FxPlugin::declareOption(const char* name, const std::vector<std::string>& labels,
                                           int defaultIndex, const char* group)
{
    const float last = labels.empty() ? 0.0f : static_cast<float>(labels.size() - 1);
    const int index = appendControl(ParamKind::Option, name, 0.0f, last, static_cast<float>(defaultIndex), nullptr);
    records[index].labels = labels;
    SetOptionParamInfo(index, name, static_cast<uint32_t>(labels.size()), static_cast<float>(defaultIndex));
    for (size_t element = 0; element < labels.size(); ++element)
        SetParamElementInfo(index, static_cast<uint32_t>(element), labels[element].c_str(), static_cast<float>(element));
    if (group != nullptr)
        SetParamGroup(index, group);
    return {index};
}

SwitchControl FxPlugin::declareBool(const char* name, bool defaultValue, const char* group)
{
    const int index = appendControl(ParamKind::Bool, name, 0.0f, 1.0f, defaultValue ? 1.0f : 0.0f, nullptr);
    SetParamInfo(index, name, hostType(ParamKind::Bool), defaultValue);
    if (group != nullptr)
        SetParamGroup(index, group);
    return {index};
}

EventControl FxPlugin::declareEvent(const char* name, const char* group)
{
    const int index = appendControl(ParamKind::Event, name, 0.0f, 1.0f, 0.0f, nullptr);
    SetParamInfo(index, name, hostType(ParamKind::Event), false);
    if (group != nullptr)
        SetParamGroup(index, group);
    return {index};
}

TextControl FxPlugin::declareText(const char* name, const char* defaultText, const char* group)
{
    const int index = appendControl(ParamKind::Text, name, 0.0f, 1.0f, 0.0f, defaultText);
    SetParamInfo(index, name, hostType(ParamKind::Text), defaultText != nullptr ? defaultText : "");
    if (group != nullptr)
        SetParamGroup(index, group);
    return {index};
}

ColorControl FxPlugin::declareColor(const char* name, float red, float green, float blue, const char* group)
{
    const std::string base = name != nullptr ? name : "";
    const struct {
        ParamKind kind;
        std::string name;
        float value;
    } channels[3] = {
        {ParamKind::ColorRed, base, red},
        {ParamKind::ColorGreen, base + "_green", green},
        {ParamKind::ColorBlue, base + "_blue", blue},
    };
    const int first = static_cast<int>(records.size());
    for (const auto& channel : channels) {
        const int index = appendControl(channel.kind, channel.name.c_str(), 0.0f, 1.0f, channel.value, nullptr);
        SetParamInfo(index, channel.name.c_str(), hostType(channel.kind), channel.value);
        if (group != nullptr)
            SetParamGroup(index, group);
    }
    return {first};
}

void FxPlugin::showOnlyWhile(const VisibilityRule& rule)
{
    visibilityRules.push_back(rule);
}

void FxPlugin::finishParameters()
{
    textRevisions.assign(records.size(), 0);
    eventCounts.assign(records.size(), 0);
    consumedEvents.assign(records.size(), 0);
    displayTexts.assign(records.size(), std::string());
    // Visibility starts from the declared defaults and queues nothing: pushing the same
    // defaults through the setters at instantiation then flips nothing either.
    shown.assign(records.size(), 1);
    pendingEvents.assign(records.size(), 0);
    for (size_t index = 0; index < records.size(); ++index)
        shown[index] = meetsVisibilityRules(static_cast<int>(index)) ? 1 : 0;
}

bool FxPlugin::meetsVisibilityRules(int index) const
{
    for (const VisibilityRule& rule : visibilityRules) {
        const bool governed = index >= rule.first && index < rule.first + rule.count;
        if (governed && rule.decider >= 0 && rule.decider < static_cast<int>(values.size()) &&
            optionIndex(values[rule.decider]) != rule.shownOption)
            return false;
    }
    return true;
}

void FxPlugin::updateVisibility(int decider)
{
    for (const VisibilityRule& rule : visibilityRules) {
        if (rule.decider != decider)
            continue;
        for (int index = rule.first; index < rule.first + rule.count && index < static_cast<int>(shown.size()); ++index) {
            const uint8_t now = meetsVisibilityRules(index) ? 1 : 0;
            if (now != shown[index]) {
                shown[index] = now;
                pendingEvents[index] |= ffgl::FF_EVENT_FLAG_VISIBILITY;
            }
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
    consumedEvents[index] = eventCounts[index];
    return true;
}

ffgl::FFResult FxPlugin::SetFloatParameter(uint32_t index, float value)
{
    if (index >= records.size() || index >= eventCounts.size() || !std::isfinite(value))
        return ffgl::FF_FAIL;
    const ParamRecord& record = records[index];
    float& stored = values[index];
    switch (record.kind) {
    case ParamKind::Bool:
    case ParamKind::Event:
        if (record.kind == ParamKind::Event && !switchOn(stored) && switchOn(value))
            eventCounts[index] += 1;
        stored = switchOn(value) ? 1.0f : 0.0f;
        break;
    case ParamKind::Option:
        stored = value < 0.0f ? 0.0f : std::fmin(value, record.max);
        break;
    case ParamKind::Float:
        stored = value < record.min ? record.min : std::fmin(value, record.max);
        break;
    default:
        stored = clampUnit(value);
        break;
    }
    updateVisibility(static_cast<int>(index));
    return ffgl::FF_SUCCESS;
}

ffgl::FFResult FxPlugin::SetTextParameter(uint32_t index, const char* text)
{
    if (index >= records.size() || index >= textRevisions.size() || records[index].kind != ParamKind::Text)
        return ffgl::FF_FAIL;
    const size_t length = text != nullptr ? strnlen(text, longestText) : 0;
    std::string& stored = texts[index];
    if (stored.size() == length && (length == 0 || std::memcmp(stored.data(), text, length) == 0))
        return ffgl::FF_SUCCESS;
    stored.assign(text != nullptr ? text : "", length);
    textRevisions[index] += 1;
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
    return const_cast<char*>(texts[index].c_str());
}

char* FxPlugin::GetParameterDisplay(uint32_t index)
{
    if (index >= records.size() || index >= displayTexts.size())
        return nullptr;
    const ParamRecord& record = records[index];
    const float value = values[index];
    std::string& display = displayTexts[index];
    switch (record.kind) {
    case ParamKind::Option: {
        const int option = optionIndex(value);
        display = option >= 0 && option < static_cast<int>(record.labels.size()) ? record.labels[option] : "";
        break;
    }
    case ParamKind::Bool:
    case ParamKind::Event:
        display = switchOn(value) ? "On" : "Off";
        break;
    case ParamKind::Text:
        display = texts[index];
        break;
    default: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
        display = buffer;
        break;
    }
    }
    return const_cast<char*>(display.c_str());
}

} // namespace fx
