/*
 * Tracks what a frame changes in the GL state so that it can be put back. begin clears the
 * tracking and records the host's framebuffer, the bind, blend and scissor calls note what they
 * touch, and end uses those notes to undo it. The vertex array outlives the frames: create makes
 * it and release deletes it.
 */
#include "gl/draw_state.h"

#include "gl/gl_api.h"

namespace gl {

bool DrawState::create()
{
    if (vertexArray == 0)
        glGenVertexArrays(1, &vertexArray);
    return vertexArray != 0;
}

void DrawState::release()
{
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    // Zero lets create make a new array later and turns a second release into a no-op.
    vertexArray = 0;
}

void DrawState::begin(uint32_t framebuffer)
{
    hostFramebuffer = framebuffer;
    highestUnit = -1;
    blendEnabled = false;
    constantBlend = false;
    hostScissorKnown = false;
    scissorEnabled = false;
}

void DrawState::bindTexture(int32_t unit, uint32_t texture)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only the maximum is kept, so end also clears lower units that were skipped: binding units 0
    // and 3 clears 3, 2, 1 and 0.
    if (unit > highestUnit)
        highestUnit = unit;
}

void DrawState::bindOutput(int32_t x, int32_t y, int32_t width, int32_t height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, hostFramebuffer);
    glViewport(x, y, width, height);
}

void DrawState::drawFullScreen()
{
    // The core profile refuses to draw without a bound vertex array, even when no attribute is
    // read.
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void DrawState::blendPremultipliedOver()
{
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blendEnabled = true;
}

void DrawState::blendConstantAlpha(float sourceWeight)
{
    glEnable(GL_BLEND);
    // A weight of 0.25 gives a quarter of the source plus three quarters of the destination.
    glBlendColor(0.0f, 0.0f, 0.0f, sourceWeight);
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA,
                        GL_ONE_MINUS_CONSTANT_ALPHA);
    blendEnabled = true;
    constantBlend = true;
}

void DrawState::blendOff()
{
    if (blendEnabled)
        glDisable(GL_BLEND);
    blendEnabled = false;
    if (constantBlend) {
        glBlendFunc(GL_ONE, GL_ZERO);
        glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    constantBlend = false;
}

bool DrawState::scissorFree()
{
    if (!hostScissorKnown) {
        hostScissorOn = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
        // The box is needed only when the test is off, since otherwise the frame may not set one.
        // scissorOff writes this copy back, so scissorFree must run before scissorTo or
        // scissorToEach.
        if (!hostScissorOn)
            glGetIntegerv(GL_SCISSOR_BOX, hostScissorBox);
        hostScissorKnown = true;
    }
    return !hostScissorOn;
}

void DrawState::scissorTo(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
        scissorEnabled = true;
    }
    glScissor(x, y, width, height);
}

void DrawState::scissorToEach(const int32_t* boxes, int32_t count)
{
    if (!scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
        scissorEnabled = true;
    }
    glScissorArrayv(0, count, boxes);
}

void DrawState::scissorOff()
{
    if (!scissorEnabled)
        return;
    glDisable(GL_SCISSOR_TEST);
    // glScissor sets the box of every viewport, those scissorToEach gave boxes of their own included.
    glScissor(hostScissorBox[0], hostScissorBox[1], hostScissorBox[2], hostScissorBox[3]);
    scissorEnabled = false;
}

void DrawState::end()
{
    // Does nothing unless this frame switched the test on, so a scissor test the host left on
    // survives.
    scissorOff();
    glDisable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    blendEnabled = false;
    if (constantBlend)   // a frame cut short in its mix pass
        glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    constantBlend = false;

    // Hosts expect no texture on any unit; only the units this frame used can hold one.
    for (int32_t unit = highestUnit; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Leaves unit 0 active even when the frame bound no texture and the loop did not run.
    glActiveTexture(GL_TEXTURE0);
    highestUnit = -1;

    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, hostFramebuffer);
}

} // namespace gl
