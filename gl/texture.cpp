#include "gl/texture.h"

#include "gl/gl_api.h"

namespace gl {

namespace {

// GL keeps at most one flag per kind of error, so a few reads empty the queue;
// the bound stops a context that answers an error forever from hanging us.
constexpr int pendingErrorReadLimit = 16;

} // namespace

bool Texture::create(int32_t newWidth, int32_t newHeight, uint32_t newInternalFormat, uint32_t filter,
                     uint32_t wrap, const void* pixels, uint32_t pixelFormat, uint32_t pixelType, bool mipmaps)
{
    // The result says whether this upload worked. An error that the host, or any
    // call before this one, left pending says nothing about it, so it is cleared
    // here; otherwise a stray host error would turn a good font into a failed one.
    for (int read = 0; read < pendingErrorReadLimit && glGetError() != GL_NO_ERROR; ++read) {
    }

    // The caller (or the host) may have anything bound; work on unit 0 and put it all back.
    GLint savedUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
    glActiveTexture(GL_TEXTURE0);
    GLint savedBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedBinding);

    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);

    // Rows of tightly packed pixels need not start on 4-byte boundaries.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(newInternalFormat), newWidth, newHeight, 0, pixelFormat,
                 pixelType, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);

    GLint minFilter = static_cast<GLint>(filter);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedBinding));
    glActiveTexture(static_cast<GLenum>(savedUnit));

    width = newWidth;
    height = newHeight;
    internalFormat = newInternalFormat;
    return glGetError() == GL_NO_ERROR;
}

bool Texture::update(int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight, const void* pixels,
                     uint32_t pixelFormat, uint32_t pixelType)
{
    if (id == 0 || rectWidth <= 0 || rectHeight <= 0 || x < 0 || y < 0 || x + rectWidth > width ||
        y + rectHeight > height)
        return false;
    for (int read = 0; read < pendingErrorReadLimit && glGetError() != GL_NO_ERROR; ++read) {
    }
    GLint savedUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
    glActiveTexture(GL_TEXTURE0);
    GLint savedBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedBinding);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rectWidth, rectHeight, pixelFormat, pixelType, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedBinding));
    glActiveTexture(static_cast<GLenum>(savedUnit));
    return glGetError() == GL_NO_ERROR;
}

bool Texture::recreate(int32_t newWidth, int32_t newHeight, uint32_t newInternalFormat, uint32_t filter,
                       uint32_t wrap, const void* pixels, uint32_t pixelFormat, uint32_t pixelType, bool mipmaps)
{
    release();
    if (newWidth <= 0 || newHeight <= 0)
        return false;
    return create(newWidth, newHeight, newInternalFormat, filter, wrap, pixels, pixelFormat, pixelType, mipmaps);
}

void Texture::release()
{
    if (id != 0)
        glDeleteTextures(1, &id);
    id = 0;
    width = 0;
    height = 0;
    internalFormat = 0;
}

} // namespace gl
