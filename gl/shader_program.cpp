/*
 * Builds a linked GL program from GLSL sources and sets its uniforms by name. create() drops the
 * previous program, pastes in the common snippet, compiles the stages in turn and links them; a
 * failure is reported and leaves program at 0. use() has to come before the setters, because
 * glUniform writes to whichever program is current while the location is looked up in this
 * object's program. Locations stay cached until release().
 */
#include "gl/shader_program.h"

#include "gl/diagnostics.h"
#include "gl/gl_api.h"
#include "gl/glsl_snippets.h"

#include <cstring>

namespace gl {

namespace {

// Info logs are fetched into a fixed buffer; anything longer is cut.
constexpr int infoLogCapacity = 4096;

const char* const commonMarker = "//#include common";
const char* const msdfMarker = "//#include msdf";

// A plain substring search replaces the first marker only: text without one comes back unchanged,
// and a second marker stays behind as an ordinary GLSL comment. The pasted snippet is not searched
// again.
std::string expandInclude(const std::string& source, const char* marker, const char* snippet)
{
    std::string text = source;
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, std::strlen(marker), snippet);
    return text;
}

const char* nameOrUnknown(const char* name)
{
    return name != nullptr ? name : "?";
}

// "[QorFX] shader NAME failed:" or "[QorFX] link NAME failed:", then the driver's log.
void reportFailure(const char* what, const char* name, const std::string& log)
{
    reportDiagnostic(std::string("[QorFX] ") + what + " " + nameOrUnknown(name) + " failed:\n" + log.c_str() + "\n");
}

} // namespace

std::string ShaderProgram::expandCommonInclude(const std::string& source)
{
    return expandInclude(source, commonMarker, commonGlslSnippet);
}

std::string ShaderProgram::expandMsdfInclude(const std::string& source)
{
    return expandInclude(source, msdfMarker, msdfGlslSnippet);
}

uint32_t ShaderProgram::compileShader(uint32_t stage, const char* source, std::string& log)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != 0)
        return shader;
    // The buffer starts zeroed, so the text is terminated and empty if the driver writes nothing.
    char info[infoLogCapacity] = {};
    glGetShaderInfoLog(shader, infoLogCapacity - 1, nullptr, info);
    log += info;
    glDeleteShader(shader);
    return 0;
}

// fragmentSource must not be null, as it goes straight into a std::string. Only the common marker
// is expanded, and only in the vertex and fragment texts; a source with the MSDF marker has to
// pass through expandMsdfInclude first, and the geometry source is compiled as given.
bool ShaderProgram::create(const char* fragmentSource, const char* name, const char* vertexSource,
                           const char* geometrySource)
{
    release();
    log.clear();
    const std::string vertexText =
        expandCommonInclude(vertexSource != nullptr ? vertexSource : fullScreenVertexShader);
    const std::string fragmentText = expandCommonInclude(fragmentSource);

    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexText.c_str(), log);
    if (vertexShader == 0) {
        reportFailure("shader", name, log);
        return false;
    }
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentText.c_str(), log);
    if (fragmentShader == 0) {
        glDeleteShader(vertexShader);
        reportFailure("shader", name, log);
        return false;
    }

    GLuint geometryShader = 0;
    if (geometrySource != nullptr) {
        geometryShader = compileShader(GL_GEOMETRY_SHADER, geometrySource, log);
        if (geometryShader == 0) {
            glDeleteShader(vertexShader);
            glDeleteShader(fragmentShader);
            reportFailure("shader", name, log);
            return false;
        }
    }

    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    if (geometryShader != 0)
        glAttachShader(program, geometryShader);
    // Output locations take effect at link time, so fragColor has to be tied to colour output 0
    // before glLinkProgram.
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    // The linked program keeps its own executable, so the shader objects can go whether or not the
    // link worked. Deleting an attached shader only marks it for deletion, which is why each one
    // is detached too.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (geometryShader != 0) {
        glDetachShader(program, geometryShader);
        glDeleteShader(geometryShader);
    }

    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != 0)
        return true;
    char info[infoLogCapacity] = {};
    glGetProgramInfoLog(program, infoLogCapacity - 1, nullptr, info);
    log += info;
    reportFailure("link", name, log);
    glDeleteProgram(program);
    program = 0;
    return false;
}

void ShaderProgram::release()
{
    if (program != 0)
        glDeleteProgram(program);
    program = 0;
    uniformCache.clear();
}

void ShaderProgram::use() const
{
    glUseProgram(program);
}

int32_t ShaderProgram::uniformLocation(const char* name)
{
    // assign() keeps the buffer's capacity, so a name seen before costs a
    // hash lookup and no allocation.
    lookupKey.assign(name);
    const auto found = uniformCache.find(lookupKey);
    if (found != uniformCache.end())
        return found->second;
    const int32_t location = program != 0 ? glGetUniformLocation(program, name) : -1;
    // A result of -1 is cached like a real location, so an absent uniform also costs one driver
    // query. It cannot outlive a rebuild, because create() releases first.
    uniformCache.emplace(lookupKey, location);
    return location;
}

void ShaderProgram::setInt(const char* name, int32_t value)
{
    const int32_t location = uniformLocation(name);
    // Location 0 is a valid uniform; only -1 means absent.
    if (location >= 0)
        glUniform1i(location, value);
}

void ShaderProgram::setFloat(const char* name, float value)
{
    const int32_t location = uniformLocation(name);
    if (location >= 0)
        glUniform1f(location, value);
}

void ShaderProgram::setVec2(const char* name, float x, float y)
{
    const int32_t location = uniformLocation(name);
    if (location >= 0)
        glUniform2f(location, x, y);
}

void ShaderProgram::setVec3(const char* name, float x, float y, float z)
{
    const int32_t location = uniformLocation(name);
    if (location >= 0)
        glUniform3f(location, x, y, z);
}

} // namespace gl
