#include "ffgl/ffgl_plugin_manager.h"

#include <algorithm>

namespace ffgl {

namespace {

std::string textOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

const ParamInfo* CFFGLPluginManager::GetParamInfo(uint32_t index) const
{
    return index < params.size() ? &params[index] : nullptr;
}

bool CFFGLPluginManager::IsTextParam(uint32_t index) const
{
    const ParamInfo* info = GetParamInfo(index);
    return info != nullptr && (info->type == FF_TYPE_TEXT || info->type == FF_TYPE_FILE);
}

ParamInfo& CFFGLPluginManager::slot(uint32_t index)
{
    if (index >= params.size())
        params.resize(static_cast<size_t>(index) + 1);
    return params[index];
}

void CFFGLPluginManager::SetParamInfo(uint32_t index, const char* name, uint32_t type, float defaultValue)
{
    ParamInfo& info = slot(index);
    info.name = textOrEmpty(name);
    info.type = type;
    // Hosts expect standard parameters normalised to 0..1; a plug-in with
    // another range says so with SetParamRange and SetParamDefault.
    info.defaultValue = type == FF_TYPE_STANDARD ? std::clamp(defaultValue, 0.0f, 1.0f) : defaultValue;
}

void CFFGLPluginManager::SetParamInfo(uint32_t index, const char* name, uint32_t type, bool defaultValue)
{
    SetParamInfo(index, name, type, defaultValue ? 1.0f : 0.0f);
}

void CFFGLPluginManager::SetParamInfo(uint32_t index, const char* name, uint32_t type, const char* defaultText)
{
    ParamInfo& info = slot(index);
    info.name = textOrEmpty(name);
    info.type = type;
    info.defaultValue = 0.0f;
    info.defaultText = textOrEmpty(defaultText);
}

void CFFGLPluginManager::SetOptionParamInfo(uint32_t index, const char* name, uint32_t numElements,
                                            float defaultValue)
{
    ParamInfo& info = slot(index);
    info.name = textOrEmpty(name);
    info.type = FF_TYPE_OPTION;
    info.defaultValue = defaultValue;
    info.min = 0.0f;
    info.max = numElements > 0 ? static_cast<float>(numElements - 1) : 0.0f;
    info.elements.assign(numElements, ParamElement{std::string(), 0.0f});
}

void CFFGLPluginManager::SetParamElementInfo(uint32_t index, uint32_t element, const char* name, float value)
{
    ParamInfo& info = slot(index);
    if (element >= info.elements.size())
        info.elements.resize(static_cast<size_t>(element) + 1, ParamElement{std::string(), 0.0f});
    info.elements[element] = ParamElement{textOrEmpty(name), value};
}

void CFFGLPluginManager::SetParamRange(uint32_t index, float min, float max)
{
    ParamInfo& info = slot(index);
    info.min = min;
    info.max = max;
}

void CFFGLPluginManager::SetParamGroup(uint32_t index, const char* group)
{
    slot(index).group = textOrEmpty(group);
}

void CFFGLPluginManager::SetParamDefault(uint32_t index, float defaultValue)
{
    slot(index).defaultValue = defaultValue;
}

} // namespace ffgl
