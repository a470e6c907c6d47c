/*
 * Creates an OpenGL 4.1 core context on Windows, carried by a window that is never shown. Control
 * runs from window class to window, pixel format, temporary legacy context and finally the core
 * context, since each step needs the one before. A failing step frees what the earlier ones made,
 * and the state pointer is set only once the core context is current. The other methods do nothing
 * while that pointer is null.
 */
#include "host/gl_context.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <GL/gl.h>

namespace host {

namespace {

// WGL_ARB_create_context and WGL_ARB_create_context_profile values.
constexpr int wglContextMajorVersion = 0x2091;
constexpr int wglContextMinorVersion = 0x2092;
constexpr int wglContextProfileMask = 0x9126;
constexpr int wglContextCoreProfileBit = 0x0001;

using CreateContextAttribsFn = HGLRC(WINAPI*)(HDC dc, HGLRC shareContext, const int* attributes);

constexpr const char* windowClassName = "QorFxHeadlessGl";

bool registerWindowClass()
{
    WNDCLASSA windowClass{};
    // Gives each window a device context of its own, which create can hold until release.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = windowClassName;
    // A second context in the same process finds the name already registered, and that counts as
    // success.
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

struct GlContext::Impl {
    HWND window = nullptr;    ///< hidden window that carries the pixel format
    HDC deviceContext = nullptr;   ///< its device context
    HGLRC context = nullptr;  ///< the core context
};

GlContext::~GlContext()
{
    release();
}

bool GlContext::create(std::string& error)
{
    release();
    if (!registerWindowClass()) {
        error = "cannot register the window class for the hidden GL window";
        return false;
    }
    // The window is never shown: it only gives WGL a device context with a pixel format.
    HWND window = CreateWindowExA(0, windowClassName, "Qor FX headless GL", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        error = "cannot create the hidden GL window (no display?)";
        return false;
    }
    HDC deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    const int formatIndex = ChoosePixelFormat(deviceContext, &format);
    // The pixel format must be set before any context is created on this device context, and
    // Windows lets a window's format be set only once.
    if (formatIndex == 0 || !SetPixelFormat(deviceContext, formatIndex, &format)) {
        ReleaseDC(window, deviceContext);
        DestroyWindow(window);
        error = "no OpenGL pixel format for the hidden window";
        return false;
    }
    // A legacy context first: wglCreateContextAttribsARB is only reachable through one.
    HGLRC legacy = wglCreateContext(deviceContext);
    if (legacy == nullptr || !wglMakeCurrent(deviceContext, legacy)) {
        if (legacy != nullptr)
            wglDeleteContext(legacy);
        ReleaseDC(window, deviceContext);
        DestroyWindow(window);
        error = "cannot create a legacy WGL context";
        return false;
    }
    // The lookup depends on the current context, so it has to happen while the legacy one is still
    // bound.
    auto createContextAttribs = reinterpret_cast<CreateContextAttribsFn>(
        reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
    const int attributes[] = {wglContextMajorVersion,  4, wglContextMinorVersion, 1,
                              wglContextProfileMask, wglContextCoreProfileBit, 0};
    HGLRC context = createContextAttribs != nullptr ? createContextAttribs(deviceContext, nullptr, attributes) : nullptr;
    // The core context shares no objects with the legacy one, so the latter can go as soon as it
    // is unbound.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    if (context == nullptr || !wglMakeCurrent(deviceContext, context)) {
        if (context != nullptr)
            wglDeleteContext(context);
        ReleaseDC(window, deviceContext);
        DestroyWindow(window);
        // A missing entry point and a refused context both end here; the pointer tells which
        // message fits.
        error = createContextAttribs == nullptr ? "the driver has no wglCreateContextAttribsARB"
                                                : "WGL could not create an OpenGL 4.1 core context";
        return false;
    }
    impl = new Impl{window, deviceContext, context};
    return true;
}

bool GlContext::makeCurrent()
{
    return impl != nullptr && wglMakeCurrent(impl->deviceContext, impl->context);
}

void GlContext::releaseCurrent()
{
    if (impl != nullptr)
        wglMakeCurrent(nullptr, nullptr);
}

// Frees in reverse order of creation: context, device context, window. DestroyWindow works only on
// the thread that created the window, so this must run on the thread that called create.
void GlContext::release()
{
    if (impl == nullptr)
        return;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(impl->context);
    ReleaseDC(impl->window, impl->deviceContext);
    DestroyWindow(impl->window);
    delete impl;
    impl = nullptr;
}

} // namespace host
