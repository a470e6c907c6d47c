#pragma once
// An OpenGL 4.1+ core context of our own, with no window: EGL surfaceless on
// Mesa under Linux, a hidden window with a core context under Windows.

#include <string>

namespace host {

/// Off-screen OpenGL core context owned by the host or a test.
class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Creates the context and makes it current; on failure `error` says why.
    bool create(std::string& error);
    /// Makes the context current on the calling thread.
    bool makeCurrent();
    /// Leaves the calling thread with no current context.
    void releaseCurrent();
    /// Destroys the context (and its display connection).
    void release();
    /// True between a successful create and release.
    bool valid() const { return impl != nullptr; }
    /// GL_RENDERER and GL_VERSION of the context, for reports.
    std::string describe() const;

private:
    struct Impl;
    Impl* impl = nullptr;   ///< platform objects, null when there is no context
};

} // namespace host
