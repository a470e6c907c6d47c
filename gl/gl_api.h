#pragma once
// The OpenGL API as this module sees it: types and enums of the core profile,
// the OpenGL 1.1 functions linked from the system library, and one
// process-wide pointer per newer entry point, filled by loadGlFunctions.
#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// wingdi.h maps DrawState to DrawStateA; the GL toolkit has a type of that name.
#undef DrawState
#include <GL/gl.h>
#include <GL/glcorearb.h>
#else
#include <GL/glcorearb.h>

// OpenGL 1.1, linked from the system's GL library (libOpenGL through GLVND).
extern "C" {
GLAPI void APIENTRY glBindTexture(GLenum target, GLuint texture);
GLAPI void APIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor);
GLAPI void APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures);
GLAPI void APIENTRY glDisable(GLenum cap);
GLAPI void APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count);
GLAPI void APIENTRY glEnable(GLenum cap);
GLAPI void APIENTRY glGenTextures(GLsizei n, GLuint* textures);
GLAPI GLenum APIENTRY glGetError(void);
GLAPI void APIENTRY glGetIntegerv(GLenum pname, GLint* data);
GLAPI const GLubyte* APIENTRY glGetString(GLenum name);
GLAPI GLboolean APIENTRY glIsEnabled(GLenum cap);
GLAPI void APIENTRY glPixelStorei(GLenum pname, GLint param);
GLAPI void APIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
GLAPI void APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                                 GLint border, GLenum format, GLenum type, const void* pixels);
GLAPI void APIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param);
GLAPI void APIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                    GLsizei height, GLenum format, GLenum type, const void* pixels);
GLAPI void APIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}
#endif

// Entry points newer than OpenGL 1.1, resolved at run time from the current
// context. Shared by every instance in the process; null until loaded.
#define LETTORA_GL_ENTRY_POINT(type, name) extern type name;
#include "gl/gl_entry_points.inc"
#undef LETTORA_GL_ENTRY_POINT

namespace gl {

/// Number of entry points that loadGlFunctions resolves: one per line of the list.
constexpr int glFunctionCount = 0
#define LETTORA_GL_ENTRY_POINT(type, name) +1
#include "gl/gl_entry_points.inc"
#undef LETTORA_GL_ENTRY_POINT
    ;

/// One entry of the resolve table: a name and the pointer it fills.
struct GlFunctionSlot {
    const char* name;   ///< entry-point name as the driver knows it
    void* pointer;      ///< address of the process-wide function pointer
};

/// The entry points in resolve order.
extern const GlFunctionSlot glFunctionSlots[glFunctionCount];

} // namespace gl
