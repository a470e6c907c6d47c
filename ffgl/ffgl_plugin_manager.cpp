/*
 * Keeps the parameter table in a vector whose positions are the host indices, so the order of
 * AddParam calls fixes the numbering.
 */
#include "ffgl/ffgl_plugin_manager.h"

#include <utility>

namespace ffgl {

const ParamInfo* CFFGLPluginManager::GetParamInfo(uint32_t index) const
{
    // The pointer leads into the vector's storage, so a later AddParam can invalidate it.
    return index < params.size() ? &params[index] : nullptr;
}

bool CFFGLPluginManager::IsTextParam(uint32_t index) const
{
    const ParamInfo* info = GetParamInfo(index);
    return info != nullptr && travelsAsText(info->type);
}

uint32_t CFFGLPluginManager::AddParam(ParamInfo info)
{
    params.push_back(std::move(info));
    return static_cast<uint32_t>(params.size() - 1);
}

void CFFGLPluginManager::AddShowCondition(uint32_t index, ShowCondition condition)
{
    if (index < params.size())
        params[index].shownWhile.push_back(condition);
}

} // namespace ffgl
