#pragma once
// A one-pixel mid-grey input picture as a host hands it over: the texture, its
// record and the one-entry input array a frame record points to. Created and
// released with the context current; not copied, since the array points into it.

#include "ffgl/ffgl_abi.h"
#include "tests/support/gl_test_api.h"

#include <cstdint>

namespace testgl {

struct GreyInput {
    GLuint texture = 0;                              ///< the 1 x 1 RGBA8 texture, (128, 128, 128, 255)
    ffgl::FFGLTextureStruct record{};                ///< its record: 1 x 1, allocated 1 x 1
    ffgl::FFGLTextureStruct* inputs[1] = {nullptr};  ///< input array of a frame record

    GreyInput() = default;
    GreyInput(const GreyInput&) = delete;
    GreyInput& operator=(const GreyInput&) = delete;

    /// Creates the texture and fills the record and the array.
    void create()
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const uint8_t grey[4] = {128, 128, 128, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
        glBindTexture(GL_TEXTURE_2D, 0);
        record = {1, 1, 1, 1, texture};
        inputs[0] = &record;
    }

    /// Deletes the texture.
    void release()
    {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        texture = 0;
    }

    /// A frame record for FF_PROCESS_OPENGL drawing into `hostFramebuffer`.
    ffgl::ProcessOpenGLStruct frame(uint32_t hostFramebuffer) { return {1, inputs, hostFramebuffer}; }
};

} // namespace testgl
