/*
 * Gives a plug-in instance its default behaviour: setup, time and teardown succeed, while drawing
 * and parameter writes answer FF_FAIL until a derived class overrides them.
 */
#include "ffgl/ffgl_plugin.h"

namespace ffgl {

FFResult CFFGLPlugin::InitGL(const FFGLViewportStruct* newViewport)
{
    // A null viewport still succeeds and leaves the stored one unchanged, whereas Resize refuses
    // null.
    if (newViewport != nullptr)
        viewport = *newViewport;
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::DeInitGL()
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::ProcessOpenGL(ProcessOpenGLStruct*)
{
    return FF_FAIL;
}

FFResult CFFGLPlugin::SetTime(double)
{
    return FF_SUCCESS;
}

void CFFGLPlugin::SetBeatInfo(float, float)
{
}

FFResult CFFGLPlugin::Resize(const FFGLViewportStruct* newViewport)
{
    if (newViewport == nullptr)
        return FF_FAIL;
    viewport = *newViewport;
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::SetFloatParameter(uint32_t, float)
{
    return FF_FAIL;
}

FFResult CFFGLPlugin::SetTextParameter(uint32_t, const char*)
{
    return FF_FAIL;
}

float CFFGLPlugin::GetFloatParameter(uint32_t)
{
    return 0.0f;
}

char* CFFGLPlugin::GetTextParameter(uint32_t)
{
    return nullptr;
}

char* CFFGLPlugin::GetParameterDisplay(uint32_t)
{
    return nullptr;
}

bool CFFGLPlugin::GetParamVisibility(uint32_t index) const
{
    // Only the index is checked here; a parameter's shownWhile conditions are not evaluated, so
    // each known parameter counts as visible.
    return index < GetNumParams();
}

uint32_t CFFGLPlugin::GetPendingParamEventCount() const
{
    return 0;
}

uint32_t CFFGLPlugin::TakeParamEvents(ParamEvent*, uint32_t)
{
    return 0;
}

} // namespace ffgl
