#pragma once
// A linked GLSL program with source includes and a cache of uniform locations.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace gl {

/// Linked program built from a fragment and a vertex source; setters skip uniforms the program lacks.
class ShaderProgram {
public:
    uint32_t program = 0;                                     ///< GL program name, 0 when none is linked
    std::unordered_map<std::string, int32_t> uniformCache;   ///< location of every name asked since the last release, -1 included
    std::string log;                                          ///< info log of the last failed compile or link

    /// Releases the old program, then compiles and links a new one; vertex null means the full-screen shader,
    /// geometry null none.
    bool create(const char* fragmentSource, const char* name, const char* vertexSource = nullptr,
                const char* geometrySource = nullptr);
    /// Deletes the program if any and empties the uniform cache.
    void release();
    /// Makes the program current (program 0 when none is linked).
    void use() const;

    /// Cached location of a uniform, -1 when the program lacks it or there is no program.
    int32_t uniformLocation(const char* name);
    /// glUniform1i on the current program, nothing when the uniform is absent.
    void setInt(const char* name, int32_t value);
    /// glUniform1f on the current program, nothing when the uniform is absent.
    void setFloat(const char* name, float value);
    /// glUniform2f on the current program, nothing when the uniform is absent.
    void setVec2(const char* name, float x, float y);
    /// glUniform3f on the current program, nothing when the uniform is absent.
    void setVec3(const char* name, float x, float y, float z);

    /// Compiles one stage; on failure appends the info log to `log` and returns 0.
    static uint32_t compileShader(uint32_t stage, const char* source, std::string& log);
    /// Source with the first "//#include common" replaced by the common snippet.
    static std::string expandCommonInclude(const std::string& source);
    /// Source with the first "//#include msdf" replaced by the MSDF snippet.
    static std::string expandMsdfInclude(const std::string& source);

private:
    std::string lookupKey;   ///< reused key buffer, so a cached lookup allocates nothing
};

} // namespace gl
