#pragma once
// The picture the host feeds the plug-in as its input, as a GL texture.

#include "ffgl/ffgl_abi.h"
#include "host/image.h"

namespace host {

/// An RGBA8 input texture and the FFGL record that describes it; GL name 0 means none.
struct InputTexture {
    ffgl::FFGLTextureStruct record{};   ///< what the plug-in receives; Handle is the GL texture

    /// Uploads `image` upright (its top row at the top of the texture); context current.
    void upload(const Image& image);
    /// Deletes the texture (context current).
    void release();
};

} // namespace host
