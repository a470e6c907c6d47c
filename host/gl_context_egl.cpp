/*
 * Builds an OpenGL 4.1 core context on a surfaceless EGL display, so rendering needs neither a
 * window nor a default framebuffer. Creation works on local handles and undoes its earlier steps
 * on failure; only a context that is already current is stored in the shared state pointer. The
 * remaining methods test that pointer, so they do nothing without a context.
 */
#include "host/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace host {

struct GlContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;   ///< surfaceless Mesa display
    EGLContext context = EGL_NO_CONTEXT;   ///< the core context
};

namespace {

EGLDisplay openSurfacelessDisplay()
{
    // This is an extension entry point, so it is looked up at run time; a null result is reported
    // to create as no display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

GlContext::~GlContext()
{
    release();
}

bool GlContext::create(std::string& error)
{
    // Calling create on a live object drops the old context first, so its handles are not lost.
    release();
    EGLDisplay display = openSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL surfaceless display (is Mesa's libegl-mesa0 installed?)";
        return false;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "eglInitialize failed on the surfaceless display";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        error = "EGL cannot bind the desktop OpenGL API";
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configCount);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 1,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    // With no matching config the context is made without one, which works because no surface is
    // ever attached to it.
    EGLContext context = eglCreateContext(display, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        error = "EGL could not create an OpenGL 4.1 core context";
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        error = "EGL could not make the context current without a surface";
        return false;
    }
    impl = new Impl{display, context};
    return true;
}

bool GlContext::makeCurrent()
{
    return impl != nullptr && eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context);
}

void GlContext::releaseCurrent()
{
    if (impl != nullptr)
        eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void GlContext::release()
{
    if (impl == nullptr)
        return;
    // EGL puts off destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(impl->display, impl->context);
    // The display is shared by every context of the process, so it stays initialised.
    delete impl;
    impl = nullptr;
}

} // namespace host
