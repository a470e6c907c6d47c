#pragma once
// Which GL objects exist on the current context: every name from 1 to a limit
// is asked with the is-object query of each kind. Comparing two censuses
// shows what a plug-in instance created and whether it is gone again.

#include "gl/gl_loader.h"
#include "tests/support/gl_test_api.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace stress {

/// Object kinds the census counts.
enum class GlKind { Texture, Buffer, VertexArray, Program, Shader, Framebuffer };

/// One live object: its kind and name.
struct GlObject {
    GlKind kind;    ///< object kind
    GLuint name;    ///< GL name
    bool operator<(const GlObject& other) const
    {
        return kind != other.kind ? kind < other.kind : name < other.name;
    }
};

/// Printable name of a kind.
inline const char* kindName(GlKind kind)
{
    switch (kind) {
    case GlKind::Texture: return "texture";
    case GlKind::Buffer: return "buffer";
    case GlKind::VertexArray: return "vertex array";
    case GlKind::Program: return "program";
    case GlKind::Shader: return "shader";
    case GlKind::Framebuffer: return "framebuffer";
    }
    return "?";
}

/// The set of live objects with names below `limit`; the context must be current.
class GlObjectCensus {
public:
    /// Names asked for each kind: enough for many times what one instance makes. Shader and
    /// program names share one range that keeps growing as instances come and go, and an
    /// instance builds three programs from up to seven shaders each time it starts.
    static constexpr GLuint limit = 8192;

    /// Asks every name of every kind.
    static GlObjectCensus take()
    {
        using IsObject = GLboolean(APIENTRY*)(GLuint);
        struct Query {
            GlKind kind;
            IsObject call;
        };
        const Query queries[] = {
            {GlKind::Texture, glIsTexture},
            {GlKind::Buffer, reinterpret_cast<IsObject>(gl::getGlProcAddress("glIsBuffer"))},
            {GlKind::VertexArray, reinterpret_cast<IsObject>(gl::getGlProcAddress("glIsVertexArray"))},
            {GlKind::Program, reinterpret_cast<IsObject>(gl::getGlProcAddress("glIsProgram"))},
            {GlKind::Shader, reinterpret_cast<IsObject>(gl::getGlProcAddress("glIsShader"))},
            {GlKind::Framebuffer, reinterpret_cast<IsObject>(gl::getGlProcAddress("glIsFramebuffer"))},
        };
        GlObjectCensus census;
        for (const Query& query : queries) {
            if (query.call == nullptr)
                continue;
            for (GLuint name = 1; name < limit; ++name) {
                if (query.call(name) == GL_TRUE)
                    census.live.insert({query.kind, name});
            }
        }
        return census;
    }

    /// Objects in this census that are not in `earlier`.
    std::vector<GlObject> addedSince(const GlObjectCensus& earlier) const
    {
        std::vector<GlObject> added;
        std::set_difference(live.begin(), live.end(), earlier.live.begin(), earlier.live.end(),
                            std::back_inserter(added));
        return added;
    }

    /// Which of `objects` are still live in this census.
    std::vector<GlObject> stillLive(const std::vector<GlObject>& objects) const
    {
        std::vector<GlObject> found;
        for (const GlObject& object : objects)
            if (live.count(object) != 0)
                found.push_back(object);
        return found;
    }

    /// Number of live objects of one kind.
    size_t count(GlKind kind) const
    {
        return static_cast<size_t>(std::count_if(live.begin(), live.end(),
                                                 [kind](const GlObject& o) { return o.kind == kind; }));
    }

    /// Number of live objects of all kinds.
    size_t total() const { return live.size(); }

    /// Highest live name of any kind, 0 when none.
    GLuint highestName() const
    {
        GLuint highest = 0;
        for (const GlObject& object : live)
            highest = std::max(highest, object.name);
        return highest;
    }

    std::set<GlObject> live;   ///< every live object found
};

/// "texture 12, buffer 3" for a failure message.
inline std::string describe(const std::vector<GlObject>& objects)
{
    std::string text;
    for (const GlObject& object : objects) {
        if (!text.empty())
            text += ", ";
        text += std::string(kindName(object.kind)) + " " + std::to_string(object.name);
    }
    return text;
}

} // namespace stress
