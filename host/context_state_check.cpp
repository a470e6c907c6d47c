/*
 * Judges whether a plug-in call left the GL context in the agreed state, and can put that state
 * back. expect() records the host framebuffer, the viewport and the number of texture units;
 * check() and restore() both work from those values, so it has to run first, with the context
 * current. check() compares the context with fixed defaults and the recorded values and appends
 * one StateViolation per deviation, without repairing anything. restore() then sets the same items
 * outright, so that a deviation is not found again after the next call.
 */
#include "host/context_state_check.h"

#include "host/host_gl.h"

#include <cstdio>

namespace host {

namespace {

struct NamedEnum {
    GLenum value;       ///< the GL enum
    const char* name;   ///< its name in the GL headers
};

/// Every texture target of a 4.1 core context, with the query that reads its binding.
struct TextureTarget {
    GLenum target;      ///< bind target
    GLenum binding;     ///< glGet name of the binding
    const char* name;   ///< target name for reports
};

constexpr TextureTarget textureTargets[] = {
    {GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D, "GL_TEXTURE_1D"},
    {GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, "GL_TEXTURE_2D"},
    {GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D, "GL_TEXTURE_3D"},
    {GL_TEXTURE_1D_ARRAY, GL_TEXTURE_BINDING_1D_ARRAY, "GL_TEXTURE_1D_ARRAY"},
    {GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BINDING_2D_ARRAY, "GL_TEXTURE_2D_ARRAY"},
    {GL_TEXTURE_RECTANGLE, GL_TEXTURE_BINDING_RECTANGLE, "GL_TEXTURE_RECTANGLE"},
    {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BINDING_CUBE_MAP, "GL_TEXTURE_CUBE_MAP"},
    {GL_TEXTURE_CUBE_MAP_ARRAY, GL_TEXTURE_BINDING_CUBE_MAP_ARRAY, "GL_TEXTURE_CUBE_MAP_ARRAY"},
    {GL_TEXTURE_BUFFER, GL_TEXTURE_BINDING_BUFFER, "GL_TEXTURE_BUFFER"},
    {GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_BINDING_2D_MULTISAMPLE, "GL_TEXTURE_2D_MULTISAMPLE"},
    {GL_TEXTURE_2D_MULTISAMPLE_ARRAY, GL_TEXTURE_BINDING_2D_MULTISAMPLE_ARRAY, "GL_TEXTURE_2D_MULTISAMPLE_ARRAY"},
};

/// A buffer target that must be left unbound, with its binding query and contract item name.
struct BufferTarget {
    GLenum target;      ///< bind target
    GLenum binding;     ///< glGet name of the binding
    const char* item;   ///< contract item name
};

// Bindings that stand on their own in the context. The element array buffer is missing on purpose:
// it is part of the bound vertex array, so check() and restore() each handle it separately, at the
// right moment.
constexpr BufferTarget bufferTargets[] = {
    {GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING, "array buffer"},
    {GL_PIXEL_PACK_BUFFER, GL_PIXEL_PACK_BUFFER_BINDING, "pixel pack buffer"},
    {GL_PIXEL_UNPACK_BUFFER, GL_PIXEL_UNPACK_BUFFER_BINDING, "pixel unpack buffer"},
    {GL_DRAW_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER_BINDING, "draw indirect buffer"},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, "transform feedback buffer"},
    {GL_UNIFORM_BUFFER, GL_UNIFORM_BUFFER_BINDING, "uniform buffer"},
};

constexpr NamedEnum enumNames[] = {
    {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
    {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
    {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
    {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
    {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
    {GL_FILL, "GL_FILL"},
    {GL_LINE, "GL_LINE"},
    {GL_POINT, "GL_POINT"},
    {GL_CW, "GL_CW"},
    {GL_CCW, "GL_CCW"},
    {GL_FUNC_ADD, "GL_FUNC_ADD"},
    {GL_FUNC_SUBTRACT, "GL_FUNC_SUBTRACT"},
    {GL_FUNC_REVERSE_SUBTRACT, "GL_FUNC_REVERSE_SUBTRACT"},
    {GL_MIN, "GL_MIN"},
    {GL_MAX, "GL_MAX"},
    {GL_ZERO, "GL_ZERO"},
    {GL_ONE, "GL_ONE"},
    {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
    {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
    {GL_SRC_COLOR, "GL_SRC_COLOR"},
    {GL_ONE_MINUS_SRC_COLOR, "GL_ONE_MINUS_SRC_COLOR"},
    {GL_DST_ALPHA, "GL_DST_ALPHA"},
    {GL_ONE_MINUS_DST_ALPHA, "GL_ONE_MINUS_DST_ALPHA"},
    {GL_DST_COLOR, "GL_DST_COLOR"},
    {GL_ONE_MINUS_DST_COLOR, "GL_ONE_MINUS_DST_COLOR"},
    {GL_NEVER, "GL_NEVER"},
    {GL_LESS, "GL_LESS"},
    {GL_EQUAL, "GL_EQUAL"},
    {GL_LEQUAL, "GL_LEQUAL"},
    {GL_GREATER, "GL_GREATER"},
    {GL_NOTEQUAL, "GL_NOTEQUAL"},
    {GL_GEQUAL, "GL_GEQUAL"},
    {GL_ALWAYS, "GL_ALWAYS"},
};

// The first matching entry wins, and a value outside the table is printed as hex with at least
// four digits, so 0x8001 gives "0x8001". The longest result, eight digits with prefix and
// terminator, takes 11 of the 16 characters.
std::string enumName(GLenum value)
{
    for (const NamedEnum& entry : enumNames) {
        if (entry.value == value)
            return entry.name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

GLint integer(GLenum name)
{
    // Stays 0 when the query fails, since GL then leaves the output untouched; the error flag
    // remains set and is picked up at the end of check().
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

/// Collects the violations of one check.
struct Report {
    // A reference, as is the list below, so a Report must not outlive the check() call that made
    // it.
    const std::string& call;                    ///< plug-in call being judged
    std::vector<StateViolation>& violations;    ///< where they go

    void add(const char* item, const std::string& detail) { violations.push_back({call, item, detail}); }

    void expectZero(const char* item, GLenum query, const char* what)
    {
        const GLint value = integer(query);
        if (value != 0)
            add(item, std::string(what) + " " + std::to_string(value) + " left bound");
    }

    void expectEnum(const char* item, GLenum query, GLenum expected)
    {
        const GLenum value = static_cast<GLenum>(integer(query));
        if (value != expected)
            add(item, enumName(value) + " instead of " + enumName(expected));
    }

    void expectDisabled(const char* item, GLenum capability)
    {
        if (glIsEnabled(capability))
            add(item, "left enabled");
    }
};

// A binding query answers for the active unit only, so each unit has to be made active in turn.
// The cost is units times targets: 80 units with the 11 targets make 880 queries.
void checkTextures(Report& report, int textureUnits)
{
    const GLint activeUnit = integer(GL_ACTIVE_TEXTURE);
    // Unit enums are consecutive, so the difference is the unit's index: GL_TEXTURE0 + 3 is
    // reported as unit 3.
    if (activeUnit != GL_TEXTURE0)
        report.add("active texture unit",
                   "unit " + std::to_string(activeUnit - GL_TEXTURE0) + " active instead of unit 0");
    for (int unit = 0; unit < textureUnits; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        for (const TextureTarget& target : textureTargets) {
            const GLint texture = integer(target.binding);
            if (texture != 0)
                report.add("texture binding", "unit " + std::to_string(unit) + " " + target.name + " holds texture " +
                                                  std::to_string(texture));
        }
    }
    // Puts back the unit the plug-in left active, even a wrong one, because checking must not
    // alter the state; resetting it to unit 0 is the job of restore().
    glActiveTexture(static_cast<GLenum>(activeUnit));
}

void checkFixedFunction(Report& report)
{
    // Room for two values, as the query can return a front and a back mode. Both start as GL_FILL,
    // so an element the driver does not write counts as correct.
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL)
        report.add("polygon mode", enumName(static_cast<GLenum>(polygonMode[0])) + " instead of GL_FILL");
    report.expectDisabled("face culling", GL_CULL_FACE);
    report.expectEnum("front face", GL_FRONT_FACE, GL_CCW);

    report.expectDisabled("blending", GL_BLEND);
    // Colour and alpha have separate equations and factors in GL, so a plug-in may reset one and
    // forget the other; both are read, and a deviation in either reports the pair.
    const GLenum equationRgb = static_cast<GLenum>(integer(GL_BLEND_EQUATION_RGB));
    const GLenum equationAlpha = static_cast<GLenum>(integer(GL_BLEND_EQUATION_ALPHA));
    if (equationRgb != GL_FUNC_ADD || equationAlpha != GL_FUNC_ADD)
        report.add("blend equation", "colour " + enumName(equationRgb) + ", alpha " + enumName(equationAlpha) +
                                         " instead of GL_FUNC_ADD for both");
    const GLenum factors[4] = {static_cast<GLenum>(integer(GL_BLEND_SRC_RGB)),
                               static_cast<GLenum>(integer(GL_BLEND_DST_RGB)),
                               static_cast<GLenum>(integer(GL_BLEND_SRC_ALPHA)),
                               static_cast<GLenum>(integer(GL_BLEND_DST_ALPHA))};
    // One and zero is GL's initial setting, in which the source simply replaces the destination.
    // It is checked even with blending disabled, because the factors would take effect as soon as
    // someone enables it.
    if (factors[0] != GL_ONE || factors[1] != GL_ZERO || factors[2] != GL_ONE || factors[3] != GL_ZERO)
        report.add("blend factors", "colour (" + enumName(factors[0]) + ", " + enumName(factors[1]) + "), alpha (" +
                                        enumName(factors[2]) + ", " + enumName(factors[3]) +
                                        ") instead of (GL_ONE, GL_ZERO)");

    report.expectDisabled("depth test", GL_DEPTH_TEST);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (!depthWrites)
        report.add("depth writes", "depth mask left off");
    report.expectEnum("depth function", GL_DEPTH_FUNC, GL_LESS);
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    if (!colourMask[0] || !colourMask[1] || !colourMask[2] || !colourMask[3]) {
        std::string masked;
        const char* channels[4] = {"red", "green", "blue", "alpha"};
        for (int i = 0; i < 4; ++i) {
            // Lists just the channels that are off, with a comma from the second one on: green and
            // alpha masked give "masked: green, alpha".
            if (!colourMask[i])
                masked += std::string(masked.empty() ? "" : ", ") + channels[i];
        }
        report.add("colour writes", "masked: " + masked);
    }
}

} // namespace

std::string describeViolation(const StateViolation& violation)
{
    return "after " + violation.call + ": " + violation.item + ": " + violation.detail;
}

void ContextStateChecker::expect(uint32_t hostFramebuffer, int x, int y, int width, int height)
{
    framebuffer = hostFramebuffer;
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    // The limit depends on the driver, so it is asked for here and then bounds the unit loops of
    // both check() and restore().
    textureUnits = integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
}

void ContextStateChecker::check(const std::string& call, std::vector<StateViolation>& violations) const
{
    // Errors first: the queries below must not be blamed for them.
    checkErrors(call, violations);
    Report report{call, violations};

    report.expectZero("program", GL_CURRENT_PROGRAM, "program");
    checkTextures(report, textureUnits);
    report.expectZero("vertex array", GL_VERTEX_ARRAY_BINDING, "vertex array");
    // The element array binding belongs to the bound vertex array; read it
    // while the plug-in's own array (if one was left) is still bound.
    report.expectZero("element array buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING, "buffer");
    for (const BufferTarget& target : bufferTargets)
        report.expectZero(target.item, target.binding, "buffer");
    checkFixedFunction(report);

    const GLint drawFramebuffer = integer(GL_DRAW_FRAMEBUFFER_BINDING);
    const GLint readFramebuffer = integer(GL_READ_FRAMEBUFFER_BINDING);
    // Draw and read framebuffers are bound separately, so both must match; a plug-in that reset
    // only one after a blit is caught here.
    if (drawFramebuffer != static_cast<GLint>(framebuffer) || readFramebuffer != static_cast<GLint>(framebuffer))
        report.add("framebuffer", "draw " + std::to_string(drawFramebuffer) + ", read " +
                                      std::to_string(readFramebuffer) + " bound instead of host framebuffer " +
                                      std::to_string(framebuffer));
    GLint current[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, current);
    if (current[0] != viewport[0] || current[1] != viewport[1] || current[2] != viewport[2] ||
        current[3] != viewport[3]) {
        // Origin, then size: a viewport at 0, 0 of 1920 by 1080 reads "0 0 1920x1080".
        auto text = [](const GLint* v) {
            return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "x" +
                   std::to_string(v[3]);
        };
        report.add("viewport", text(current) + " instead of host viewport " + text(viewport));
    }

    // The errors of the plug-in were drained at the start, so one that is pending now is put down
    // to the queries above and marked as the host's own.
    const GLenum ownError = glGetError();
    if (ownError != GL_NO_ERROR)
        report.add("GL error", enumName(ownError) + " raised while reading the state (host fault)");
}

// Whatever is pending is attributed to the given call, so errors from before that call have to be
// drained first, which clearErrors() does. The limit of 32 reads ends the loop in a context that
// keeps answering with an error.
void ContextStateChecker::checkErrors(const std::string& call, std::vector<StateViolation>& violations)
{
    // GL keeps at most one flag per error kind, so a few reads drain it.
    for (int i = 0; i < 32; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        violations.push_back({call, "GL error", enumName(error) + " pending"});
    }
}

// Resets the items without asking check() what was wrong, so it also works on its own. The
// framebuffer and viewport come from the last expect().
void ContextStateChecker::restore() const
{
    glUseProgram(0);
    for (int unit = 0; unit < textureUnits; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        for (const TextureTarget& target : textureTargets) {
            if (integer(target.binding) != 0)
                glBindTexture(target.target, 0);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    // Has to precede the element array unbind below: with the plug-in's vertex array still bound,
    // that unbind would strip the index buffer from the plug-in's own object.
    glBindVertexArray(0);
    if (integer(GL_ELEMENT_ARRAY_BUFFER_BINDING) != 0)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (const BufferTarget& target : bufferTargets)
        glBindBuffer(target.target, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Sets the colour and alpha factors together, as glBlendEquation does for both equations,
    // which covers all the values check() reads.
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // GL_FRAMEBUFFER binds the draw and the read target at once, matching the pair that check()
    // compares.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Reads and discards pending errors, at most 32, so that a later checkErrors() does not blame them
// on the wrong call.
void ContextStateChecker::clearErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace host
