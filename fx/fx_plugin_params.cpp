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

int FxPlugin::declareFloat(const char* name, float defaultValue, float min, float max, const char* group)
{
    const int index = appendControl(ParamKind::Float, name, min, max, defaultValue, nullptr);
    SetParamInfo(index, name, hostType(ParamKind::Float), defaultValue);
    // Registration clamps standard defaults to 0..1; hosts must see the real one.
    SetParamDefault(index, defaultValue);
    SetParamRange(index, min, max);
    if (group != nullptr)
        SetParamGroup(index, group);
    return index;
}

int FxPlugin::declareOption(const char* name, const std::vector<std::string>& labels, int defaultIndex,
                            const char* group)
{
    const float last = labels.empty() ? 0.0f : static_cast<float>(labels.size() - 1);
    const int index = appendControl(ParamKind::Option, name, 0.0f, last, static_cast<float>(defaultIndex), nullptr);
    records[index].labels = labels;
    SetOptionParamInfo(index, name, static_cast<uint32_t>(labels.size()), static_cast<float>(defaultIndex));
    for (size_t element = 0; element < labels.size(); ++element)
        SetParamElementInfo(index, static_cast<uint32_t>(element), labels[element].c_str(), static_cast<float>(element));
    if (group != nullptr)
        SetParamGroup(index, group);
    return index;
}

int FxPlugin::declareBool(const char* name, bool defaultValue, const char* group)
{
    const int index = appendControl(ParamKind::Bool, name, 0.0f, 1.0f, defaultValue ? 1.0f : 0.0f, nullptr);
    SetParamInfo(index, name, hostType(ParamKind::Bool), defaultValue);
    if (group != nullptr)
        SetParamGroup(index, group);
    return index;
}

int FxPlugin::declareEvent(const char* name, const char* group)
{
    const int index = appendControl(ParamKind::Event, name, 0.0f, 1.0f, 0.0f, nullptr);
    SetParamInfo(index, name, hostType(ParamKind::Event), false);
    if (group != nullptr)
        SetParamGroup(index, group);
    return index;
}

int FxPlugin::declareText(const char* name, const char* defaultText, const char* group)
{
    const int index = appendControl(ParamKind::Text, name, 0.0f, 1.0f, 0.0f, defaultText);
    SetParamInfo(index, name, hostType(ParamKind::Text), defaultText != nullptr ? defaultText : "");
    if (group != nullptr)
        SetParamGroup(index, group);
    return index;
}

int FxPlugin::declareColor(const char* name, float red, float green, float blue, const char* group)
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
    return first;
}

void FxPlugin::finishParameters()
{
    textRevisions.assign(records.size(), 0);
    eventCounts.assign(records.size(), 0);
    consumedEvents.assign(records.size(), 0);
    displayTexts.assign(records.size(), std::string());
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
