#include "fx/fx_plugin.h"

#include "fx/frame_clock.h"
#include "gl/gl_api.h"

namespace fx {

FxPlugin::FxPlugin()
{
    SetMinInputs(1);
    SetMaxInputs(1);
    SetTimeSupported(true);
    SetTopLeftTextureOrientation(false);
}

ffgl::FFResult FxPlugin::InitGL(const ffgl::FFGLViewportStruct* viewport)
{
    if (!drawState.create())
        return ffgl::FF_FAIL;
    // Whether the effect fails or throws (out of memory) part way, whatever it
    // made so far is released before the host hears of it.
    bool ready = false;
    try {
        ready = onInitGL();
    } catch (...) {
        onDeInitGL();
        drawState.release();
        throw;
    }
    if (!ready) {
        onDeInitGL();
        drawState.release();
        return ffgl::FF_FAIL;
    }
    glReady = true;
    effectReady = true;
    if (viewport != nullptr)
        setCurrentViewport(*viewport);
    return ffgl::FF_SUCCESS;
}

ffgl::FFResult FxPlugin::DeInitGL()
{
    if (effectReady)
        onDeInitGL();
    effectReady = false;
    drawState.release();
    glReady = false;
    return ffgl::FF_SUCCESS;
}

ffgl::FFResult FxPlugin::SetTime(double)
{
    // Frames keep their own time as the sum of their steps, so a host clock
    // that jumps or stalls cannot make the effect stutter.
    return ffgl::FF_SUCCESS;
}

void FxPlugin::SetBeatInfo(float bpm, float barPhase)
{
    beatClock.setBeatInfo(bpm, barPhase);
}

ffgl::FFResult FxPlugin::ProcessOpenGL(ffgl::ProcessOpenGLStruct* frame)
{
    if (!glReady || frame == nullptr || frame->numInputTextures == 0 || frame->inputTextures == nullptr)
        return ffgl::FF_FAIL;
    const ffgl::FFGLTextureStruct* input = frame->inputTextures[0];
    if (input == nullptr || input->Handle == 0 || input->Width == 0 || input->Height == 0)
        return ffgl::FF_FAIL;

    const double now = monotonicSeconds();
    const double step = frameStep(now, lastClock);
    time += step;

    FrameInfo info;
    info.inputTexture = input->Handle;
    info.maxU = input->HardwareWidth != 0 ? static_cast<float>(input->Width) / static_cast<float>(input->HardwareWidth)
                                          : 1.0f;
    info.maxV = input->HardwareHeight != 0
                    ? static_cast<float>(input->Height) / static_cast<float>(input->HardwareHeight)
                    : 1.0f;
    info.inputWidth = input->Width;
    info.inputHeight = input->Height;
    // A host may render into part of a larger framebuffer: the output is the
    // host's viewport, wherever it starts.
    const ffgl::FFGLViewportStruct& viewport = currentViewport();
    info.outputX = static_cast<int32_t>(viewport.x);
    info.outputY = static_cast<int32_t>(viewport.y);
    info.outputWidth = viewport.width != 0 ? viewport.width : input->Width;
    info.outputHeight = viewport.height != 0 ? viewport.height : input->Height;
    info.time = time;
    info.deltaTime = static_cast<float>(step);
    info.bpm = beatClock.bpm;
    info.frameIndex = frameCount;
    frameCount += 1;

    const BeatStep beat = beatClock.advance(step);
    info.beats = beat.beats;
    info.barPhase = beat.barPhase;
    info.newBeat = beat.newBeat;
    info.newBar = beat.newBar;

    GLint hostViewport[4] = {0, 0, static_cast<GLint>(info.outputWidth), static_cast<GLint>(info.outputHeight)};
    glGetIntegerv(GL_VIEWPORT, hostViewport);
    drawState.begin(frame->HostFBO);
    try {
        onRender(info);
    } catch (...) {
        // A frame cut short (out of memory) still hands the host its context
        // back as it was: blending, bindings and viewport.
        drawState.end();
        glViewport(hostViewport[0], hostViewport[1], hostViewport[2], hostViewport[3]);
        throw;
    }
    drawState.end();
    glViewport(hostViewport[0], hostViewport[1], hostViewport[2], hostViewport[3]);
    return ffgl::FF_SUCCESS;
}

} // namespace fx
