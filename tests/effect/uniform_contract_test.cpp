// Uniforms are set by name, and a name the program lacks is skipped without a
// word. Every name the passes set must therefore be a uniform of the program
// it is set on, in every look: a misspelt name fails here instead of drawing
// something wrong.
#include "effect/lettora.h"
#include "effect/look_table.h"
#include "effect/shader_sources.h"
#include "gl/glsl_snippets.h"
#include "text/text_vertex_shader.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

/// The active uniforms of a linked program, as the GL lists them.
std::set<std::string> activeUniforms(uint32_t program)
{
    const auto getProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(gl::getGlProcAddress("glGetProgramiv"));
    const auto getActiveUniform =
        reinterpret_cast<PFNGLGETACTIVEUNIFORMPROC>(gl::getGlProcAddress("glGetActiveUniform"));
    GLint count = 0;
    getProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::set<std::string> names;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        getActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        names.insert(name);
    }
    return names;
}

/// Whether a source declares the uniform: the GL drops one the code never
/// reads ("nc_text" declares uTime and does not use it), yet setting it is right.
bool declares(const std::string& source, const std::string& name)
{
    return std::regex_search(source, std::regex("uniform\\s+\\w+\\s+" + name + "\\s*;"));
}

class UniformContract : public testgl::GlTest {};

TEST_F(UniformContract, EveryUniformAPassSetsIsActiveInItsProgramInEveryLook)
{
    testgl::RenderTarget target;
    // Large enough that the background is cut by rectangles and the batched program draws too.
    ASSERT_TRUE(target.create(480, 270));
    testgl::GreyInput input;
    input.create();
    ffgl::ProcessOpenGLStruct frame = input.frame(target.framebuffer);

    lettora::Lettora effect;
    const ffgl::FFGLViewportStruct viewport = {0, 0, 480, 270};
    ASSERT_EQ(effect.InitGL(&viewport), ffgl::FF_SUCCESS);
    effect.SetFloatParameter(effect.controls().mix.index, 0.5f);   // all three passes draw
    struct Pass {
        const gl::ShaderProgram* program;   ///< the pass's program
        std::string sources;                ///< its vertex and fragment sources, includes expanded
    };
    const std::string common = gl::commonGlslSnippet;
    const Pass wholeBackground = {&effect.backgroundProgram(),
                                  gl::fullScreenVertexShader + common + lettora::ncOutSource};
    const Pass batchedBackground = {&effect.batchedBackgroundProgram(),
                                    gl::fullScreenBatchVertexShader + std::string(gl::scissorBatchGeometryShader) +
                                        common + lettora::ncOutSource};
    const Pass letters = {&effect.letterProgram(),
                          text::textVertexShader + common + gl::msdfGlslSnippet + lettora::ncTextSource};
    const Pass mix = {&effect.mixingProgram(), gl::fullScreenVertexShader + common + lettora::ncMixSource};
    // Each plan draws its background with a program of its own: every look, both plans.
    std::set<const gl::ShaderProgram*> used;
    for (bool trimmed : {true, false}) {
        effect.setTrimmedShading(trimmed);
        for (int look = 0; look < lettora::lookCount; ++look) {
            const Pass passes[] = {trimmed ? batchedBackground : wholeBackground, letters, mix};
            effect.SetFloatParameter(effect.controls().look.index, static_cast<float>(look));
            target.bind();
            ASSERT_EQ(effect.ProcessOpenGL(&frame), ffgl::FF_SUCCESS);
            for (const Pass& pass : passes) {
                used.insert(pass.program);
                const std::set<std::string> active = activeUniforms(pass.program->program);
                for (const auto& [name, location] : pass.program->uniformCache) {
                    EXPECT_EQ(location >= 0, active.count(name) == 1) << name;
                    EXPECT_TRUE(location >= 0 || declares(pass.sources, name))
                        << "look " << look << ": " << name << " is not a uniform of its program";
                }
            }
        }
    }
    for (const gl::ShaderProgram* program : used)
        EXPECT_FALSE(program->uniformCache.empty()) << "a pass set no uniform in any look";
    effect.DeInitGL();
    input.release();
    target.release();
}

} // namespace
