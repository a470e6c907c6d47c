#include "gl/texture.h"

#include "gl/gl_api.h"

namespace gl {

namespace {

// GL keeps at most one flag per kind of error, so a few reads empty the queue;
// the bound stops a context that answers an error forever from hanging us.
constexpr int pendingErrorReadLimit = 16;

/// What an upload changes and puts back: the active unit, unit 0's texture and the
/// unpack alignment, which the caller (or the host) may have set to anything.
struct UploadState {
    GLint unit = 0;        ///< the active texture unit
    GLint binding = 0;     ///< unit 0's 2D texture
    GLint alignment = 4;   ///< GL_UNPACK_ALIGNMENT
};

/// Binds `id` on unit 0 with rows unpacked tightly (they need not start on 4-byte
/// boundaries), after noting what was there.
UploadState bindForUpload(GLuint id)
{
    UploadState saved;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved.binding);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved.alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return saved;
}

void restoreAfterUpload(const UploadState& saved)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, saved.alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved.binding));
    glActiveTexture(static_cast<GLenum>(saved.unit));
}

/// Clears errors left pending before a call, so that its result is its own.
void clearPendingErrors()
{
    for (int read = 0; read < pendingErrorReadLimit && glGetError() != GL_NO_ERROR; ++read) {
    }
}

} // namespace

bool Texture::create(int32_t newWidth, int32_t newHeight, uint32_t newInternalFormat, uint32_t filter,
                     uint32_t wrap, const void* pixels, uint32_t pixelFormat, uint32_t pixelType, bool mipmaps)
{
    // The result says whether this upload worked. An error that the host, or any
    // call before this one, left pending says nothing about it, so it is cleared
    // here; otherwise a stray host error would turn a good font into a failed one.
    clearPendingErrors();
    glGenTextures(1, &id);
    const UploadState saved = bindForUpload(id);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(newInternalFormat), newWidth, newHeight, 0, pixelFormat,
                 pixelType, pixels);

    GLint minFilter = static_cast<GLint>(filter);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    restoreAfterUpload(saved);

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
    clearPendingErrors();
    const UploadState saved = bindForUpload(id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rectWidth, rectHeight, pixelFormat, pixelType, pixels);
    restoreAfterUpload(saved);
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
