// DrawState on a real context: the end-of-frame reset against the state an
// FFGL host expects back, blending, output binding and unit tracking.
#include "gl/draw_state.h"
#include "gl/gl_loader.h"
#include "gl/glsl_snippets.h"
#include "gl/shader_program.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test a GL context, an 8 by 8 target in the role of the host's framebuffer, a created
// DrawState and two texture names.
class DrawStateTest : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here before GL is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(host.create(8, 8));
        ASSERT_TRUE(draw.create());
        // This only reserves names; a texture object comes into being when a name is first bound.
        // The tests check bindings, so no image is needed.
        glGenTextures(2, textures);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed SetUp. The names are then still 0 and the
        // GL functions may not be loaded, so the call is skipped.
        if (textures[0] != 0)
            glDeleteTextures(2, textures);
        draw.release();
        host.release();
        // The base goes last, the reverse of SetUp, so the objects are released before whatever it
        // closes.
        testgl::GlTest::TearDown();
    }

    // Blending as the host hands it over (and wants it back).
    void expectDefaultBlending()
    {
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(testgl::getInt(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
        EXPECT_EQ(testgl::getInt(GL_BLEND_EQUATION_ALPHA), GL_FUNC_ADD);
        // ONE and ZERO with addition let the source replace the output, which is GL's initial
        // state. Leftover factors would stay unnoticed until the host enabled blending itself.
        EXPECT_EQ(testgl::getInt(GL_BLEND_SRC_RGB), GL_ONE);
        EXPECT_EQ(testgl::getInt(GL_BLEND_SRC_ALPHA), GL_ONE);
        EXPECT_EQ(testgl::getInt(GL_BLEND_DST_RGB), GL_ZERO);
        EXPECT_EQ(testgl::getInt(GL_BLEND_DST_ALPHA), GL_ZERO);
    }

    testgl::RenderTarget host;   // stands in for the host's framebuffer
    gl::DrawState draw;
    GLuint textures[2] = {};
};

// Red at half opacity with the colour already multiplied by alpha. Drawn without blending it
// stores about 128 in red and alpha.
const char* const premultipliedRed =
    "#version 410 core\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(0.5, 0.0, 0.0, 0.5); }\n";

TEST_F(DrawStateTest, EndPutsBackWhatTheHostExpects)
{
    gl::ShaderProgram program;
    ASSERT_TRUE(program.create(premultipliedRed, "nc_red", nullptr)) << program.log;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);

    // The framebuffer given here is the one that bindOutput and end bind later, whatever is bound
    // in between.
    draw.begin(host.framebuffer);
    draw.bindOutput(0, 0, host.width, host.height);
    draw.bindTexture(0, textures[0]);
    draw.bindTexture(1, textures[1]);
    // The highest unit's index, not a count: 1 means that units 0 and 1 are in use and have to be
    // cleared by end.
    EXPECT_EQ(draw.highestUnit, 1);
    // Bound behind the draw state's back, to show that end clears the array buffer without having
    // tracked it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    program.use();
    draw.blendPremultipliedOver();
    draw.drawFullScreen();
    // The pass may leave another framebuffer bound; end binds the host's again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Differs from the viewport bindOutput set, so the check after end can tell an untouched
    // viewport from a rewritten one.
    glViewport(1, 2, 3, 4);
    draw.end();

    expectDefaultBlending();
    EXPECT_FALSE(draw.blendEnabled);
    // With -1 no unit is tracked, as at the start of a frame.
    EXPECT_EQ(draw.highestUnit, -1);
    EXPECT_EQ(testgl::getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(testgl::textureOnUnit(0), 0u);
    EXPECT_EQ(testgl::textureOnUnit(1), 0u);
    EXPECT_EQ(testgl::getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(testgl::getInt(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(testgl::getInt(GL_ARRAY_BUFFER_BINDING), 0);
    // GL_FRAMEBUFFER covers both the draw and the read binding, so both must name the host's
    // framebuffer again.
    EXPECT_EQ(testgl::getInt(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(host.framebuffer));
    EXPECT_EQ(testgl::getInt(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(host.framebuffer));
    // The viewport belongs to the frame, which restores the host's own.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[3], 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    glDeleteBuffers(1, &buffer);
    program.release();
}

TEST_F(DrawStateTest, EndAfterAFrameThatBoundNoUnitLeavesTexturesAlone)
{
    // A texture the frame did not bind through the draw state is not tracked.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    draw.begin(host.framebuffer);
    draw.end();
    // The active unit returns to 0 even when the frame bound no texture.
    EXPECT_EQ(testgl::getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(testgl::textureOnUnit(2), textures[0]);
    expectDefaultBlending();
    EXPECT_EQ(testgl::getInt(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(host.framebuffer));
}

TEST_F(DrawStateTest, BindTextureTracksTheHighestUnitAndLeavesItActive)
{
    draw.begin(host.framebuffer);
    draw.bindTexture(2, textures[0]);
    EXPECT_EQ(testgl::getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    // A lower unit after a higher one: the tracked maximum must stay at 2, while the active unit
    // follows the latest call.
    draw.bindTexture(1, textures[1]);
    EXPECT_EQ(testgl::getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(draw.highestUnit, 2);
    EXPECT_EQ(testgl::textureOnUnit(2), textures[0]);
    EXPECT_EQ(testgl::textureOnUnit(1), textures[1]);
    draw.end();
    // Clearing reaches every unit bound this frame, not just the one used last.
    EXPECT_EQ(testgl::textureOnUnit(2), 0u);
    EXPECT_EQ(testgl::textureOnUnit(1), 0u);
    // A new frame starts with nothing tracked.
    draw.begin(host.framebuffer);
    EXPECT_EQ(draw.highestUnit, -1);
}

// One way of blending, with the pixel it should leave.
struct BlendCase {
    const char* what;
    // A plain function pointer is enough, since lambdas without captures convert to it.
    void (*blend)(gl::DrawState& draw);   ///< switches the blending on
    int red, blue, alpha;                 ///< the pixel after drawing (0.5, 0, 0, 0.5) over opaque blue
    bool undoneByBlendOff;                ///< blendOff alone puts the host's blend factors and colour back
};

// DrawStateTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DrawStateBlend : public DrawStateTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(DrawStateBlend, BlendsOntoTheOutputAndIsUndone)
{
    gl::ShaderProgram program;
    ASSERT_TRUE(program.create(premultipliedRed, "nc_red", nullptr)) << program.log;
    host.clear(0.0f, 0.0f, 1.0f, 1.0f);
    draw.begin(host.framebuffer);
    draw.bindOutput(0, 0, host.width, host.height);
    program.use();
    GetParam().blend(draw);
    EXPECT_TRUE(draw.blendEnabled);
    draw.drawFullScreen();
    // Called ahead of end so that its own effect can be seen before end resets the rest.
    draw.blendOff();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Starts at 1, so a query that wrote nothing could not pass for the expected 0.
    GLfloat colour[4] = {1, 1, 1, 1};
    // Where this is false, only end is held to restoring the factors; blendOff must merely disable
    // blending.
    if (GetParam().undoneByBlendOff) {
        expectDefaultBlending();
        glGetFloatv(GL_BLEND_COLOR, colour);
        EXPECT_EQ(colour[3], 0.0f);
    }
    draw.end();
    expectDefaultBlending();
    const testgl::Rgba8 p = host.pixel(4, 4);
    // Premultiplied over: red 0.5 + 0 gives 128, blue 0 + 1 * (1 - 0.5) gives 128, alpha 0.5 + 0.5
    // gives 255. Weight 0.25: red 0.5 * 0.25 = 0.125 gives 32, blue 0.75 gives 191, alpha 0.125 +
    // 0.75 = 0.875 gives 223. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(p.r, GetParam().red, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, GetParam().blue, 1);
    EXPECT_NEAR(p.a, GetParam().alpha, 1);
    program.release();
}

// Premultiplied over: half red, half blue, opaque. Constant weight 0.25: the
// source weighted 0.25 and the output 0.75, alpha alike.
INSTANTIATE_TEST_SUITE_P(
    Blends, DrawStateBlend,
    testing::Values(BlendCase{"premultiplied over", [](gl::DrawState& d) { d.blendPremultipliedOver(); }, 128, 128,
                              255, false},
                    BlendCase{"constant alpha 0.25", [](gl::DrawState& d) { d.blendConstantAlpha(0.25f); }, 32, 191,
                              223, true}));

TEST_F(DrawStateTest, EndUndoesAConstantAlphaBlendLeftOn)
{
    draw.begin(host.framebuffer);
    draw.blendConstantAlpha(0.7f);
    // No blendOff comes first, so end alone has to disable blending and reset both factors and
    // blend colour.
    draw.end();
    expectDefaultBlending();
    GLfloat colour[4] = {1, 1, 1, 1};
    glGetFloatv(GL_BLEND_COLOR, colour);
    EXPECT_EQ(colour[3], 0.0f);
}

TEST_F(DrawStateTest, BlendOffDisablesOnlyWhatItEnabled)
{
    draw.begin(host.framebuffer);
    draw.blendPremultipliedOver();
    draw.blendOff();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(draw.blendEnabled);
    // Someone else switches blending on: a second blendOff must not touch it.
    glEnable(GL_BLEND);
    draw.blendOff();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(draw.blendEnabled);
    // Unlike blendOff, which goes by its own flag, end disables blending whoever switched it on.
    draw.end();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(DrawStateTest, BindOutputBindsTheHostFramebufferWithTheViewport)
{
    draw.begin(host.framebuffer);
    // Moves the binding away first; otherwise the check would pass even if bindOutput bound
    // nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Four different numbers, so swapped arguments would show in the viewport.
    draw.bindOutput(2, 3, 6, 5);
    EXPECT_EQ(testgl::getInt(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(host.framebuffer));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 2);
    EXPECT_EQ(viewport[1], 3);
    EXPECT_EQ(viewport[2], 6);
    EXPECT_EQ(viewport[3], 5);
    draw.end();
}

TEST_F(DrawStateTest, ScissorLimitsDrawingAndEndPutsTheHostsBoxBack)
{
    gl::ShaderProgram program;
    ASSERT_TRUE(program.create(premultipliedRed, "nc_red", nullptr)) << program.log;
    glScissor(1, 1, 5, 5);   // a box the host left behind, with the test off
    // The scissor test is off, so this clear covers the whole target despite the small box;
    // otherwise the pixels outside would be undefined.
    host.clear(0.0f, 0.0f, 0.0f, 0.0f);
    draw.begin(host.framebuffer);
    draw.bindOutput(0, 0, host.width, host.height);
    EXPECT_TRUE(draw.scissorFree());
    program.use();
    // Two pixels wide and one high from (2, 3): only (2, 3) and (3, 3) may turn red.
    draw.scissorTo(2, 3, 2, 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    draw.drawFullScreen();
    draw.end();

    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[1], 1);
    EXPECT_EQ(box[2], 5);
    EXPECT_EQ(box[3], 5);
    const std::vector<testgl::Rgba8> pixels = host.readPixels();
    for (int y = 0; y < host.height; ++y)
        for (int x = 0; x < host.width; ++x) {
            // The far edge is exclusive, so x runs over 2 and 3 but not 4.
            const bool inside = x >= 2 && x < 4 && y == 3;
            EXPECT_EQ(pixels[static_cast<size_t>(y * host.width + x)].r, inside ? 128 : 0) << x << ", " << y;
        }
    program.release();
}

TEST_F(DrawStateTest, ABatchDrawsEachOfItsBoxesOnceAndNothingElse)
{
    gl::ShaderProgram program;
    ASSERT_TRUE(program.create(premultipliedRed, "nc_red_batched", gl::fullScreenBatchVertexShader,
                               gl::scissorBatchGeometryShader))
        << program.log;
    // Each box is the scissor of its own viewport, so the context must offer at least as many
    // viewports as a full batch uses.
    EXPECT_GE(testgl::getInt(GL_MAX_VIEWPORTS), gl::scissorBatchSize);
    glScissor(1, 1, 5, 5);   // the host's box, in every viewport; the batch's unused viewports keep it
    host.clear(0.0f, 0.0f, 0.0f, 0.0f);
    draw.begin(host.framebuffer);
    draw.bindOutput(0, 0, host.width, host.height);
    ASSERT_TRUE(draw.scissorFree());
    program.use();
    draw.blendPremultipliedOver();   // a pixel drawn twice would read 191, not 128
    // Four numbers per box: x, y, width, height. The first starts in the lower left corner, the
    // second ends exactly at the right and top edges (5 + 3 and 6 + 2 are both 8), and the third
    // is a single pixel. None overlap, so each covered pixel should be drawn once.
    const GLint boxes[] = {0, 0, 2, 1, 5, 6, 3, 2, 3, 3, 1, 1};
    draw.scissorToEach(boxes, 3);
    // The shader needs the same count as scissorToEach; with a different one, boxes could be left
    // out or viewports still holding the host's box drawn.
    program.setInt("uRectCount", 3);
    draw.drawFullScreen();
    draw.end();

    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The indexed query is needed because glGetIntegerv reports only viewport 0's box.
    const auto getIntegerIndexed =
        reinterpret_cast<PFNGLGETINTEGERI_VPROC>(gl::getGlProcAddress("glGetIntegeri_v"));
    // Runs over the whole batch, not just the three viewports used, so a stray write to another
    // one shows as well.
    for (GLuint viewport = 0; viewport < static_cast<GLuint>(gl::scissorBatchSize); ++viewport) {
        GLint box[4] = {};
        getIntegerIndexed(GL_SCISSOR_BOX, viewport, box);
        EXPECT_EQ(box[0], 1) << "viewport " << viewport;
        EXPECT_EQ(box[1], 1) << "viewport " << viewport;
        EXPECT_EQ(box[2], 5) << "viewport " << viewport;
        EXPECT_EQ(box[3], 5) << "viewport " << viewport;
    }
    const std::vector<testgl::Rgba8> pixels = host.readPixels();
    for (int y = 0; y < host.height; ++y)
        for (int x = 0; x < host.width; ++x) {
            bool inside = false;
            // A pixel counts as inside when one of the boxes holds it; box b starts at boxes[b *
            // 4], and its far edges are exclusive.
            for (int b = 0; b < 3; ++b)
                inside = inside || (x >= boxes[b * 4] && x < boxes[b * 4] + boxes[b * 4 + 2] && y >= boxes[b * 4 + 1] &&
                                    y < boxes[b * 4 + 1] + boxes[b * 4 + 3]);
            EXPECT_EQ(pixels[static_cast<size_t>(y * host.width + x)].r, inside ? 128 : 0) << x << ", " << y;
        }
    program.release();
}

TEST_F(DrawStateTest, AScissorTheHostLeftOnIsNotTheFramesToUse)
{
    glEnable(GL_SCISSOR_TEST);
    draw.begin(host.framebuffer);
    // The host's own clipping is in force, so the frame must not replace the box with its own.
    EXPECT_FALSE(draw.scissorFree());
    draw.end();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));   // left as the host had it
    glDisable(GL_SCISSOR_TEST);
    // Asked again on the next frame.
    draw.begin(host.framebuffer);
    EXPECT_TRUE(draw.scissorFree());
    draw.scissorOff();   // nothing switched on: nothing to switch off
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    draw.end();
}

TEST_F(DrawStateTest, VertexArrayIsCreatedOnceAndDeleted)
{
    const uint32_t first = draw.vertexArray;
    EXPECT_NE(first, 0u);
    // Creating again succeeds and keeps the same vertex array, so a repeated call leaks none.
    EXPECT_TRUE(draw.create());
    EXPECT_EQ(draw.vertexArray, first);
    draw.release();
    EXPECT_EQ(draw.vertexArray, 0u);
    // A second release finds the handle at 0 and changes nothing; TearDown relies on this when it
    // releases once more.
    draw.release();
    EXPECT_EQ(draw.vertexArray, 0u);
}

} // namespace
