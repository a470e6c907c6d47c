#pragma once
// The OpenGL the headless host uses: our entry-point table plus the few
// OpenGL 1.0/1.1 functions the module itself never calls (read-back, state
// queries and resets). On Windows the MinGW <GL/gl.h> pulled in by gl_api.h
// already declares them; on Linux they are linked from libOpenGL.

#include "gl/gl_api.h"

#if !defined(_WIN32)
extern "C" {
GLAPI void APIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                 void* pixels);
GLAPI GLboolean APIENTRY glIsEnabled(GLenum cap);
GLAPI void APIENTRY glGetBooleanv(GLenum pname, GLboolean* data);
GLAPI void APIENTRY glGetFloatv(GLenum pname, GLfloat* data);
GLAPI const GLubyte* APIENTRY glGetString(GLenum name);
GLAPI void APIENTRY glClear(GLbitfield mask);
GLAPI void APIENTRY glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
GLAPI void APIENTRY glPolygonMode(GLenum face, GLenum mode);
GLAPI void APIENTRY glFrontFace(GLenum mode);
GLAPI void APIENTRY glDepthFunc(GLenum func);
GLAPI void APIENTRY glDepthMask(GLboolean flag);
GLAPI void APIENTRY glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
GLAPI void APIENTRY glFinish(void);
}
#endif
