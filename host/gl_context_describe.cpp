// What a context is, for reports: the same on every platform once it is current.
#include "host/gl_context.h"
#include "host/host_gl.h"

namespace host {

std::string GlContext::describe() const
{
    if (!valid())
        return "no context";
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + std::string(version ? version : "?");
}

} // namespace host
