#pragma once
// Base class of one plug-in instance: the per-instance operations that the
// host's function codes are routed to.

#include "ffgl/ffgl_plugin_manager.h"

namespace ffgl {

using FFResult = uint32_t;

/// One plug-in instance as the host drives it; effects override the virtual operations.
class CFFGLPlugin : public CFFGLPluginManager {
public:
    CFFGLPlugin() = default;
    ~CFFGLPlugin() override = default;
    CFFGLPlugin(const CFFGLPlugin&) = delete;
    CFFGLPlugin& operator=(const CFFGLPlugin&) = delete;

    /// GL initialisation with the host's viewport; the context is current.
    virtual FFResult InitGL(const FFGLViewportStruct* viewport);
    /// GL release before the instance is deleted; the context is current.
    virtual FFResult DeInitGL();
    /// Draws one frame into the host's framebuffer.
    virtual FFResult ProcessOpenGL(ProcessOpenGLStruct* frame);
    /// Host time in seconds.
    virtual FFResult SetTime(double time);
    /// Host tempo and bar phase.
    virtual void SetBeatInfo(float bpm, float barPhase);
    /// New output viewport.
    virtual FFResult Resize(const FFGLViewportStruct* viewport);
    /// Host connected to the instance.
    virtual FFResult Connect() { return FF_SUCCESS; }
    /// Host disconnected from the instance.
    virtual FFResult Disconnect() { return FF_SUCCESS; }

    /// Writes a non-text parameter.
    virtual FFResult SetFloatParameter(uint32_t index, float value);
    /// Writes a text or file parameter.
    virtual FFResult SetTextParameter(uint32_t index, const char* text);
    /// Reads a non-text parameter.
    virtual float GetFloatParameter(uint32_t index);
    /// Reads a text or file parameter; null when there is none.
    virtual char* GetTextParameter(uint32_t index);
    /// Text the host shows for a parameter's value; null when there is none.
    virtual char* GetParameterDisplay(uint32_t index);
    /// Whether the host shows the parameter in its panel now; false for an unknown index.
    virtual bool GetParamVisibility(uint32_t index) const;
    /// Number of parameters with events the host has not taken yet.
    virtual uint32_t GetPendingParamEventCount() const;
    /// Writes up to `capacity` pending events into `events`, lowest parameter first, and
    /// forgets those; returns how many it wrote.
    virtual uint32_t TakeParamEvents(ParamEvent* events, uint32_t capacity);

    /// Whether input `index` is in use: 1 or 0.
    uint32_t GetInputStatus(uint32_t index) const { return index < GetMaxInputs() ? 1u : 0u; }

    /// The viewport of the last InitGL or Resize.
    const FFGLViewportStruct& currentViewport() const { return viewport; }

protected:
    /// Stores the viewport that frames read as their output size.
    void setCurrentViewport(const FFGLViewportStruct& value) { viewport = value; }

private:
    FFGLViewportStruct viewport = {0, 0, 0, 0};   ///< viewport of the last InitGL or Resize
};

} // namespace ffgl
