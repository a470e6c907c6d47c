#include "gl/gl_api.h"

PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
PFNGLBLENDEQUATIONPROC glBlendEquation = nullptr;
PFNGLBLENDEQUATIONSEPARATEPROC glBlendEquationSeparate = nullptr;
PFNGLBLENDFUNCSEPARATEPROC glBlendFuncSeparate = nullptr;
PFNGLBLENDCOLORPROC glBlendColor = nullptr;
PFNGLTEXIMAGE3DPROC glTexImage3D = nullptr;
PFNGLTEXSUBIMAGE3DPROC glTexSubImage3D = nullptr;
PFNGLGENBUFFERSPROC glGenBuffers = nullptr;
PFNGLDELETEBUFFERSPROC glDeleteBuffers = nullptr;
PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
PFNGLBUFFERDATAPROC glBufferData = nullptr;
PFNGLBUFFERSUBDATAPROC glBufferSubData = nullptr;
PFNGLMAPBUFFERRANGEPROC glMapBufferRange = nullptr;
PFNGLUNMAPBUFFERPROC glUnmapBuffer = nullptr;
PFNGLCREATESHADERPROC glCreateShader = nullptr;
PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog = nullptr;
PFNGLDELETESHADERPROC glDeleteShader = nullptr;
PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
PFNGLATTACHSHADERPROC glAttachShader = nullptr;
PFNGLDETACHSHADERPROC glDetachShader = nullptr;
PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
PFNGLDELETEPROGRAMPROC glDeleteProgram = nullptr;
PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation = nullptr;
PFNGLGETATTRIBLOCATIONPROC glGetAttribLocation = nullptr;
PFNGLBINDATTRIBLOCATIONPROC glBindAttribLocation = nullptr;
PFNGLBINDFRAGDATALOCATIONPROC glBindFragDataLocation = nullptr;
PFNGLUNIFORM1FPROC glUniform1f = nullptr;
PFNGLUNIFORM2FPROC glUniform2f = nullptr;
PFNGLUNIFORM3FPROC glUniform3f = nullptr;
PFNGLUNIFORM4FPROC glUniform4f = nullptr;
PFNGLUNIFORM1IPROC glUniform1i = nullptr;
PFNGLUNIFORM2IPROC glUniform2i = nullptr;
PFNGLUNIFORM1FVPROC glUniform1fv = nullptr;
PFNGLUNIFORM2FVPROC glUniform2fv = nullptr;
PFNGLUNIFORM3FVPROC glUniform3fv = nullptr;
PFNGLUNIFORM4FVPROC glUniform4fv = nullptr;
PFNGLUNIFORM1IVPROC glUniform1iv = nullptr;
PFNGLUNIFORMMATRIX3FVPROC glUniformMatrix3fv = nullptr;
PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv = nullptr;
PFNGLGENVERTEXARRAYSPROC glGenVertexArrays = nullptr;
PFNGLDELETEVERTEXARRAYSPROC glDeleteVertexArrays = nullptr;
PFNGLBINDVERTEXARRAYPROC glBindVertexArray = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYPROC glEnableVertexAttribArray = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYPROC glDisableVertexAttribArray = nullptr;
PFNGLVERTEXATTRIBPOINTERPROC glVertexAttribPointer = nullptr;
PFNGLVERTEXATTRIBDIVISORPROC glVertexAttribDivisor = nullptr;
PFNGLDRAWARRAYSINSTANCEDPROC glDrawArraysInstanced = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC glDrawElementsInstanced = nullptr;
PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
PFNGLFRAMEBUFFERTEXTURELAYERPROC glFramebufferTextureLayer = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
PFNGLDRAWBUFFERSPROC glDrawBuffers = nullptr;
PFNGLGENERATEMIPMAPPROC glGenerateMipmap = nullptr;
PFNGLCLEARBUFFERFVPROC glClearBufferfv = nullptr;
PFNGLFENCESYNCPROC glFenceSync = nullptr;
PFNGLCLIENTWAITSYNCPROC glClientWaitSync = nullptr;
PFNGLDELETESYNCPROC glDeleteSync = nullptr;
PFNGLGETSTRINGIPROC glGetStringi = nullptr;

namespace gl {

const GlFunctionSlot glFunctionSlots[glFunctionCount] = {
    {"glActiveTexture", &glActiveTexture},
    {"glBlendEquation", &glBlendEquation},
    {"glBlendEquationSeparate", &glBlendEquationSeparate},
    {"glBlendFuncSeparate", &glBlendFuncSeparate},
    {"glBlendColor", &glBlendColor},
    {"glTexImage3D", &glTexImage3D},
    {"glTexSubImage3D", &glTexSubImage3D},
    {"glGenBuffers", &glGenBuffers},
    {"glDeleteBuffers", &glDeleteBuffers},
    {"glBindBuffer", &glBindBuffer},
    {"glBufferData", &glBufferData},
    {"glBufferSubData", &glBufferSubData},
    {"glMapBufferRange", &glMapBufferRange},
    {"glUnmapBuffer", &glUnmapBuffer},
    {"glCreateShader", &glCreateShader},
    {"glShaderSource", &glShaderSource},
    {"glCompileShader", &glCompileShader},
    {"glGetShaderiv", &glGetShaderiv},
    {"glGetShaderInfoLog", &glGetShaderInfoLog},
    {"glDeleteShader", &glDeleteShader},
    {"glCreateProgram", &glCreateProgram},
    {"glAttachShader", &glAttachShader},
    {"glDetachShader", &glDetachShader},
    {"glLinkProgram", &glLinkProgram},
    {"glGetProgramiv", &glGetProgramiv},
    {"glGetProgramInfoLog", &glGetProgramInfoLog},
    {"glDeleteProgram", &glDeleteProgram},
    {"glUseProgram", &glUseProgram},
    {"glGetUniformLocation", &glGetUniformLocation},
    {"glGetAttribLocation", &glGetAttribLocation},
    {"glBindAttribLocation", &glBindAttribLocation},
    {"glBindFragDataLocation", &glBindFragDataLocation},
    {"glUniform1f", &glUniform1f},
    {"glUniform2f", &glUniform2f},
    {"glUniform3f", &glUniform3f},
    {"glUniform4f", &glUniform4f},
    {"glUniform1i", &glUniform1i},
    {"glUniform2i", &glUniform2i},
    {"glUniform1fv", &glUniform1fv},
    {"glUniform2fv", &glUniform2fv},
    {"glUniform3fv", &glUniform3fv},
    {"glUniform4fv", &glUniform4fv},
    {"glUniform1iv", &glUniform1iv},
    {"glUniformMatrix3fv", &glUniformMatrix3fv},
    {"glUniformMatrix4fv", &glUniformMatrix4fv},
    {"glGenVertexArrays", &glGenVertexArrays},
    {"glDeleteVertexArrays", &glDeleteVertexArrays},
    {"glBindVertexArray", &glBindVertexArray},
    {"glEnableVertexAttribArray", &glEnableVertexAttribArray},
    {"glDisableVertexAttribArray", &glDisableVertexAttribArray},
    {"glVertexAttribPointer", &glVertexAttribPointer},
    {"glVertexAttribDivisor", &glVertexAttribDivisor},
    {"glDrawArraysInstanced", &glDrawArraysInstanced},
    {"glDrawElementsInstanced", &glDrawElementsInstanced},
    {"glGenFramebuffers", &glGenFramebuffers},
    {"glDeleteFramebuffers", &glDeleteFramebuffers},
    {"glBindFramebuffer", &glBindFramebuffer},
    {"glFramebufferTexture2D", &glFramebufferTexture2D},
    {"glFramebufferTextureLayer", &glFramebufferTextureLayer},
    {"glCheckFramebufferStatus", &glCheckFramebufferStatus},
    {"glBlitFramebuffer", &glBlitFramebuffer},
    {"glDrawBuffers", &glDrawBuffers},
    {"glGenerateMipmap", &glGenerateMipmap},
    {"glClearBufferfv", &glClearBufferfv},
    {"glFenceSync", &glFenceSync},
    {"glClientWaitSync", &glClientWaitSync},
    {"glDeleteSync", &glDeleteSync},
    {"glGetStringi", &glGetStringi},
};

} // namespace gl
