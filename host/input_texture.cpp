/*
 * Turns a top-down picture into a bottom-up GL texture and keeps the FFGL record in step with it.
 * Repeated uploads reuse one texture name until it is released.
 */
#include "host/input_texture.h"

#include "host/host_gl.h"

#include <cstring>
#include <vector>

namespace host {

void InputTexture::upload(const Image& image)
{
    if (record.Handle == 0)
        glGenTextures(1, &record.Handle);
    // GL's first row is the bottom one, so rows go in reversed.
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> bottomUp(image.rgba.size());
    // With three rows, destination row 0 takes source row 2, row 1 takes row 1 and row 2 takes row
    // 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&bottomUp[static_cast<size_t>(y) * rowBytes], image.pixel(0, image.height - 1 - y), rowBytes);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, record.Handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    record.Width = static_cast<uint32_t>(image.width);
    record.Height = static_cast<uint32_t>(image.height);
    record.HardwareWidth = record.Width;
    record.HardwareHeight = record.Height;
}

void InputTexture::release()
{
    if (record.Handle != 0)
        glDeleteTextures(1, &record.Handle);
    // Clearing the handle makes a second release harmless and lets a later upload create a new
    // texture.
    record = ffgl::FFGLTextureStruct{};
}

} // namespace host
