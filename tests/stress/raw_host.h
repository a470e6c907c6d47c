#pragma once
// A bare host for the calls the headless host library does not make on
// purpose: odd viewports and input records, frames before instantiation and
// after de-instantiation. Every call goes straight to the module's plugMain
// and is followed by the context-state check, like the strict host does.

#include "ffgl/ffgl_abi.h"
#include "host/context_state_check.h"
#include "host/plugin_host.h"
#include "host/plugin_module.h"
#include "host/render_target.h"
#include "tests/support/gl_test_api.h"

#include <string>
#include <vector>

namespace stress {

class RawHost {
public:
    /// Opens the module and creates an output framebuffer of the given size (context current).
    bool open(const std::string& modulePath, int width, int height, std::string& error)
    {
        if (!module.open(modulePath, error) || !output.create(width, height, error))
            return false;
        checker.expect(output.framebuffer, 0, 0, width, height);
        checker.restore();
        return call(ffgl::FF_INITIALISE_V2, value(0), nullptr).UIntValue == ffgl::FF_SUCCESS;
    }

    /// Sends FF_DEINITIALISE and deletes the framebuffer (context current).
    void close()
    {
        call(ffgl::FF_DEINITIALISE, value(0), nullptr);
        output.release();
        host::ContextStateChecker::clearErrors();
    }

    /// plugMain with the host's framebuffer and viewport in place, then the contract check.
    ffgl::FFMixed call(uint32_t code, ffgl::FFMixed input, void* instance)
    {
        checker.restore();
        const ffgl::FFMixed result = module.plugMain(code, input, instance);
        const size_t before = violations.size();
        checker.check(host::functionCodeName(code), violations);
        if (violations.size() != before)
            checker.restore();
        return result;
    }

    /// FF_INSTANTIATE_GL with the given viewport; null when refused.
    void* instantiate(uint32_t width, uint32_t height)
    {
        ffgl::FFGLViewportStruct viewport{0, 0, width, height};
        const ffgl::FFMixed result = call(ffgl::FF_INSTANTIATE_GL, pointer(&viewport), nullptr);
        return result.UIntValue == ffgl::FF_FAIL ? nullptr : result.PointerValue;
    }

    /// FF_PROCESS_OPENGL with one input record (or with `frame` as given); the result code.
    uint32_t process(void* instance, ffgl::FFGLTextureStruct* input)
    {
        ffgl::FFGLTextureStruct* inputs[1] = {input};
        ffgl::ProcessOpenGLStruct frame{1, inputs, output.framebuffer};
        return process(instance, frame);
    }

    uint32_t process(void* instance, ffgl::ProcessOpenGLStruct& frame)
    {
        return call(ffgl::FF_PROCESS_OPENGL, pointer(&frame), instance).UIntValue;
    }

    /// FF_SET_PARAMETER with a float.
    uint32_t setFloat(void* instance, uint32_t index, float number)
    {
        ffgl::SetParameterStruct request{};
        request.ParameterNumber = index;
        request.NewParameterValue.PointerValue = nullptr;
        request.NewParameterValue.UIntValue = ffgl::floatBits(number);
        return call(ffgl::FF_SET_PARAMETER, pointer(&request), instance).UIntValue;
    }

    /// FF_DEINSTANTIATE_GL; the result code.
    uint32_t deinstantiate(void* instance)
    {
        return call(ffgl::FF_DEINSTANTIATE_GL, value(0), instance).UIntValue;
    }

    /// Fills the output with one colour, leaving the contract state in place.
    void clearOutput(float r, float g, float b, float a)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
        const GLfloat colour[4] = {r, g, b, a};
        glClearBufferfv(GL_COLOR, 0, colour);
    }

    static ffgl::FFMixed value(uint32_t number)
    {
        ffgl::FFMixed mixed;
        mixed.PointerValue = nullptr;
        mixed.UIntValue = number;
        return mixed;
    }

    static ffgl::FFMixed pointer(const void* address)
    {
        ffgl::FFMixed mixed;
        mixed.PointerValue = const_cast<void*>(address);
        return mixed;
    }

    host::PluginModule module;                     ///< the module, loaded once more
    host::RenderTarget output;                     ///< framebuffer handed over as HostFBO
    host::ContextStateChecker checker;             ///< the contract check
    std::vector<host::StateViolation> violations;  ///< every broken item seen
};

} // namespace stress
