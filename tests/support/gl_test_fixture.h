#pragma once
// Shared pieces for tests that need a real OpenGL context:
//  - testgl::ensureGl(): one EGL surfaceless context per test process, made
//    current, with the module's entry points loaded;
//  - testgl::RenderTarget: a framebuffer with one RGBA8 colour texture of a
//    given size, to draw into and read back;
//  - testgl::GlTest: a gtest fixture that does ensureGl() in SetUp and puts
//    the context back to the default state in TearDown, so tests run in one
//    process do not see each other's bindings.
// Usage:
//   class MyTest : public testgl::GlTest {};
//   TEST_F(MyTest, Draws) {
//       testgl::RenderTarget target;
//       ASSERT_TRUE(target.create(16, 8));
//       target.bind();                       // framebuffer + viewport
//       ... draw ...
//       testgl::Rgba8 p = target.pixel(3, 2); // x, y from the bottom-left
//       target.release();
//   }

#include "host/gl_context.h"
#include "tests/support/gl_test_api.h"

#include <gtest/gtest.h>

#include "gl/gl_loader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testgl {

/// Creates the process-wide test context on first call, makes it current and loads the
/// entry points; returns an empty string on success, else why it failed.
inline std::string ensureGl()
{
    // Kept for the whole process on purpose: tearing EGL down during static
    // destruction races Mesa's own clean-up.
    static host::GlContext* context = nullptr;
    static std::string failure;
    if (context == nullptr && failure.empty()) {
        auto* created = new host::GlContext();
        std::string error;
        if (!created->create(error)) {
            failure = "no GL context: " + error;
            delete created;
        } else {
            context = created;
        }
    }
    if (!failure.empty())
        return failure;
    context->makeCurrent();
    if (gl::loadGlFunctions() != 0)
        return "loadGlFunctions failed";
    return std::string();
}

/// One 8-bit RGBA pixel as read back.
struct Rgba8 {
    uint8_t r = 0;   ///< red
    uint8_t g = 0;   ///< green
    uint8_t b = 0;   ///< blue
    uint8_t a = 0;   ///< alpha
};

/// Framebuffer with one RGBA8 colour texture; released explicitly.
struct RenderTarget {
    GLuint framebuffer = 0;    ///< framebuffer name, 0 = none
    GLuint colorTexture = 0;   ///< RGBA8 texture on colour attachment 0
    int32_t width = 0;         ///< pixels
    int32_t height = 0;        ///< pixels

    /// Creates the texture and framebuffer, cleared to transparent black; restores unit 0's
    /// binding and the framebuffer binding it found. False if the framebuffer is incomplete.
    bool create(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        const GLint oldTexture = getInt(GL_TEXTURE_BINDING_2D);
        const GLint oldFramebuffer = getInt(GL_DRAW_FRAMEBUFFER_BINDING);
        glGenTextures(1, &colorTexture);
        glBindTexture(GL_TEXTURE_2D, colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        const GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, clear);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFramebuffer));
        return complete;
    }

    /// Deletes the framebuffer and texture.
    void release()
    {
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
        if (colorTexture != 0)
            glDeleteTextures(1, &colorTexture);
        framebuffer = 0;
        colorTexture = 0;
    }

    /// Binds the framebuffer for drawing and sets the viewport to the whole target.
    void bind() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }

    /// Fills the whole target with one colour (components 0..1).
    void clear(float r, float g, float b, float a) const
    {
        const GLint old = getInt(GL_DRAW_FRAMEBUFFER_BINDING);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        const GLfloat colour[4] = {r, g, b, a};
        glClearBufferfv(GL_COLOR, 0, colour);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(old));
    }

    /// All pixels, rows bottom first, 4 bytes each; leaves the read framebuffer binding as found.
    std::vector<Rgba8> readPixels() const
    {
        std::vector<Rgba8> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        const GLint old = getInt(GL_READ_FRAMEBUFFER_BINDING);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(old));
        return pixels;
    }

    /// One pixel, x from the left and y from the bottom.
    Rgba8 pixel(int32_t x, int32_t y) const
    {
        Rgba8 value;
        const GLint old = getInt(GL_READ_FRAMEBUFFER_BINDING);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &value);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(old));
        return value;
    }
};

/// Puts the bindings and switches that tests commonly touch back to GL's defaults.
inline void resetGlState()
{
    glUseProgram(0);
    for (int unit = 7; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    while (glGetError() != GL_NO_ERROR) {
    }
}

/// Fixture for tests on a real context: GL ready before each test, defaults restored after.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string error = ensureGl();
        ASSERT_TRUE(error.empty()) << error;
        resetGlState();
    }

    void TearDown() override
    {
        if (ensureGl().empty())
            resetGlState();
    }
};

} // namespace testgl
