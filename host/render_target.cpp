/*
 * Manages an RGBA8 texture with a framebuffer around it, and copies its pixels out as a top-down
 * picture. A GL context must be current for every call. A create that fails its completeness check
 * frees what it made, and creating again replaces the earlier objects.
 */
#include "host/render_target.h"

#include "host/host_gl.h"

#include <cstring>

namespace host {

bool RenderTarget::create(int newWidth, int newHeight, std::string& error)
{
    release();
    width = newWidth;
    height = newHeight;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, sampling the
    // texture would find it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Resets both names to 0, but width and height keep the requested size.
        release();
        error = "output framebuffer " + std::to_string(newWidth) + "x" + std::to_string(newHeight) +
                " is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Starts the target as opaque black, since texture storage allocated without data has
    // undefined content. The framebuffer stays bound afterwards.
    glClearBufferfv(GL_COLOR, 0, black);
    return true;
}

void RenderTarget::release()
{
    if (framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
}

void RenderTarget::read(Image& image) const
{
    image = Image::blank(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Puts back 4, the GL default, not a value saved beforehand.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL rows start at the bottom; pictures start at the top.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // With height 3, picture row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.pixel(0, y), &bottomUp[static_cast<size_t>(height - 1 - y) * rowBytes], rowBytes);
}

} // namespace host
