#pragma once
// The cheapest thing an effect can do: one full-screen textured copy of the
// input into the host framebuffer. The benchmark's yardstick.

#include "gl/shader_program.h"

#include <cstdint>
#include <string>

namespace benchfx {

/// A copy program and the empty vertex array a core context needs to draw; GL names 0 mean none.
struct PassThrough {
    gl::ShaderProgram program;   ///< samples the input at the fragment's place
    uint32_t vertexArray = 0;    ///< bound while drawing the full-screen triangle

    /// Builds the program (context current); `error` holds the log on failure.
    bool create(std::string& error);
    /// Copies `inputTexture` over the whole `framebuffer` of the given size, then unbinds what it bound.
    void draw(uint32_t framebuffer, int width, int height, uint32_t inputTexture);
    /// Deletes the GL objects (context current).
    void release();
};

} // namespace benchfx
