#pragma once
// OpenGL 1.1 functions that only tests call (reading pixels and state back).
// The module's own header, gl/gl_api.h, declares just the ones the module
// uses; Mesa's <GL/gl.h> would clash with our glActiveTexture pointer, so the
// few extra prototypes are declared here the same way gl_api.h does.
// Linux only: the tests run on Mesa through GLVND's libOpenGL.

#include "gl/gl_api.h"

extern "C" {
GLAPI void APIENTRY glClear(GLbitfield mask);
GLAPI void APIENTRY glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
GLAPI void APIENTRY glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
GLAPI void APIENTRY glFinish(void);
GLAPI void APIENTRY glGetBooleanv(GLenum pname, GLboolean* data);
GLAPI void APIENTRY glGetFloatv(GLenum pname, GLfloat* data);
GLAPI const GLubyte* APIENTRY glGetString(GLenum name);
GLAPI void APIENTRY glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params);
GLAPI void APIENTRY glGetTexParameteriv(GLenum target, GLenum pname, GLint* params);
GLAPI GLboolean APIENTRY glIsEnabled(GLenum cap);
GLAPI GLboolean APIENTRY glIsTexture(GLuint texture);
GLAPI void APIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                 void* pixels);
GLAPI void APIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
}

namespace testgl {

/// Current value of an integer GL state (glGetIntegerv).
inline GLint getInt(GLenum name)
{
    GLint value = -12345;
    glGetIntegerv(name, &value);
    return value;
}

/// 2D texture bound on a texture unit (0-based), leaving the active unit as it was.
inline GLuint textureOnUnit(int unit)
{
    const GLint active = getInt(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    const GLint texture = getInt(GL_TEXTURE_BINDING_2D);
    glActiveTexture(static_cast<GLenum>(active));
    return static_cast<GLuint>(texture);
}

} // namespace testgl
