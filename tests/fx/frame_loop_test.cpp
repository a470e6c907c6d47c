/*
 * Takes a test plugin through a host's calls on a real OpenGL context and checks the record it
 * gets for each frame, the failures it reports and the GL state it leaves. InitGL() must succeed
 * before ProcessOpenGL() accepts a frame, and DeInitGL() ends the GL session. The fixture replaces
 * the clock with fakeNow, so a test sets the time between frames by adding to it. The clock and
 * the reading of FXQOR_FIXED_DT outlast a single plugin, so the fixture resets both around each
 * test. Parsing of that variable is also tested alone, without a context.
 */
#include "fx/frame_clock.h"
#include "tests/fx/test_plugin.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using fxtest::TestPlugin;

// Time in seconds, kept outside the fixture because the clock is a plain function that carries no
// state. SetUp() sets it anew for each test.
double fakeNow = 0.0;
double fakeClock()
{
    return fakeNow;
}

// Frames on a real context, with a clock the test moves by hand.
class FrameLoop : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        // The variable is cleared before the stored reading is dropped, so the next reading finds
        // the environment a test has prepared. Tests that set the variable do so before their
        // first frame.
        unsetenv("FXQOR_FIXED_DT");
        fx::resetFixedStepForTesting();
        // A start far from 0 exposes a first step measured from 0: it would be capped at 0.1
        // instead of being 1/60.
        fakeNow = 100.0;
        fx::setClockForTesting(fakeClock);
        glGenTextures(1, &inputTexture);
        // The picture fills only part of its texture, 1280 by 720 of 2048 by 1024, so picture size
        // and texture size cannot be confused unnoticed.
        input = {1280, 720, 2048, 1024, inputTexture};
        inputs[0] = &input;
        // The frame reaches the input through pointers, so a test that edits input changes this
        // frame too.
        frame = {1, inputs, 0};
    }

    void TearDown() override
    {
        fx::setClockForTesting(nullptr);
        unsetenv("FXQOR_FIXED_DT");
        fx::resetFixedStepForTesting();
        // The texture is deleted before the base class tears down its part, as deleting it needs
        // the context.
        glDeleteTextures(1, &inputTexture);
        testgl::GlTest::TearDown();
    }

    // A failed assertion in here leaves only this helper; the calling test carries on.
    void initialise(TestPlugin& plugin, uint32_t width = 640, uint32_t height = 360)
    {
        const ffgl::FFGLViewportStruct viewport = {0, 0, width, height};
        ASSERT_EQ(plugin.InitGL(&viewport), ffgl::FF_SUCCESS);
    }

    GLuint inputTexture = 0;
    ffgl::FFGLTextureStruct input{};
    ffgl::FFGLTextureStruct* inputs[1] = {nullptr};
    ffgl::ProcessOpenGLStruct frame{};
};

TEST_F(FrameLoop, FirstFrameStepsOneSixtiethAndFillsTheRecord)
{
    TestPlugin plugin;
    initialise(plugin);
    ASSERT_EQ(plugin.ProcessOpenGL(&frame), ffgl::FF_SUCCESS);
    ASSERT_EQ(plugin.frames.size(), 1u);
    const fx::FrameInfo& info = plugin.frames[0];
    EXPECT_EQ(info.deltaTime, static_cast<float>(1.0 / 60.0));
    // The running time is kept in double. Adding up the float step instead would be off by about
    // 1e-9, which this comparison does not accept.
    EXPECT_DOUBLE_EQ(info.time, 1.0 / 60.0);
    EXPECT_EQ(info.frameIndex, 0u);
    EXPECT_EQ(info.inputTexture, inputTexture);
    // The largest texture coordinates are the used share of the texture: 1280 / 2048 = 0.625 and
    // 720 / 1024 = 0.703125.
    EXPECT_FLOAT_EQ(info.maxU, 1280.0f / 2048.0f);
    EXPECT_FLOAT_EQ(info.maxV, 720.0f / 1024.0f);
    EXPECT_EQ(info.inputWidth, 1280u);
    EXPECT_EQ(info.outputWidth, 640u);
    EXPECT_EQ(info.outputHeight, 360u);
    EXPECT_FLOAT_EQ(info.bpm, 120.0f);
    plugin.DeInitGL();
}

TEST_F(FrameLoop, OutputIsTheHostViewportWhereverItStarts)
{
    TestPlugin plugin;
    const ffgl::FFGLViewportStruct viewport = {30, 20, 640, 360};
    ASSERT_EQ(plugin.InitGL(&viewport), ffgl::FF_SUCCESS);
    plugin.ProcessOpenGL(&frame);
    const ffgl::FFGLViewportStruct resized = {5, 7, 320, 200};
    // The new rectangle, origin included, applies from the next frame without another InitGL().
    plugin.Resize(&resized);
    plugin.ProcessOpenGL(&frame);
    ASSERT_EQ(plugin.frames.size(), 2u);
    EXPECT_EQ(plugin.frames[0].outputX, 30);
    EXPECT_EQ(plugin.frames[0].outputY, 20);
    EXPECT_EQ(plugin.frames[0].outputWidth, 640u);
    EXPECT_EQ(plugin.frames[1].outputX, 5);
    EXPECT_EQ(plugin.frames[1].outputY, 7);
    EXPECT_EQ(plugin.frames[1].outputHeight, 200u);
    plugin.DeInitGL();
}

TEST_F(FrameLoop, MeasuredStepsAreCappedAtATenth)
{
    TestPlugin plugin;
    initialise(plugin);
    plugin.ProcessOpenGL(&frame);
    fakeNow += 0.025;
    plugin.ProcessOpenGL(&frame);
    // A pause of 3 seconds counts as 0.1, and the running time adds the capped step too: 1/60 +
    // 0.025 + 0.1 + 0 is about 0.1417.
    fakeNow += 3.0;
    plugin.ProcessOpenGL(&frame);
    // With the clock standing still the step is 0, yet the frame is processed and counted.
    fakeNow += 0.0;
    plugin.ProcessOpenGL(&frame);
    ASSERT_EQ(plugin.frames.size(), 4u);
    EXPECT_NEAR(plugin.frames[1].deltaTime, 0.025f, 1e-6f);
    EXPECT_EQ(plugin.frames[2].deltaTime, 0.1f);
    EXPECT_EQ(plugin.frames[3].deltaTime, 0.0f);
    EXPECT_NEAR(plugin.frames[3].time, 1.0 / 60.0 + 0.025 + 0.1, 1e-9);
    EXPECT_EQ(plugin.frames[3].frameIndex, 3u);
    plugin.DeInitGL();
}

struct FixedStepCase {
    const char* setting;   ///< FXQOR_FIXED_DT
    bool fixed;            ///< whether the step is fixed
    float step;            ///< fixed step
};

class FixedStep : public FrameLoop, public testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStep, EnvironmentFixesTheStep)
{
    setenv("FXQOR_FIXED_DT", GetParam().setting, 1);
    TestPlugin plugin;
    initialise(plugin);
    plugin.ProcessOpenGL(&frame);
    // The clock moves by 0.05 so that a fixed step can be told from a measured one. A fixed step
    // also replaces the 1/60 of the first frame.
    fakeNow += 0.05;
    plugin.ProcessOpenGL(&frame);
    if (GetParam().fixed) {
        EXPECT_EQ(plugin.frames[0].deltaTime, GetParam().step);
        EXPECT_EQ(plugin.frames[1].deltaTime, GetParam().step);
    } else {
        EXPECT_EQ(plugin.frames[0].deltaTime, static_cast<float>(1.0 / 60.0));
        EXPECT_NEAR(plugin.frames[1].deltaTime, 0.05f, 1e-6f);
    }
    plugin.DeInitGL();
}

// A fixed step has the same cap as a measured one, so 0.5 becomes 0.1. Zero, negative numbers and
// text without a leading number leave the step measured.
INSTANTIATE_TEST_SUITE_P(Settings, FixedStep,
                         testing::Values(FixedStepCase{"0.02", true, 0.02f}, FixedStepCase{"0.5", true, 0.1f},
                                         FixedStepCase{"0.01s", true, 0.01f}, FixedStepCase{"0", false, 0.0f},
                                         FixedStepCase{"fast", false, 0.0f}, FixedStepCase{"-1", false, 0.0f}));

// The variable is read once per process whatever it holds, -2 included.
TEST_F(FrameLoop, TheSettingIsReadOnceWhateverItHolds)
{
    // The parser can return -2 itself, so a negative number must not be mistaken for "not read
    // yet". If it were, the second frame would pick up 0.02 instead of measuring 0.05.
    setenv("FXQOR_FIXED_DT", "-2", 1);
    TestPlugin plugin;
    initialise(plugin);
    plugin.ProcessOpenGL(&frame);
    setenv("FXQOR_FIXED_DT", "0.02", 1);
    fakeNow += 0.05;
    plugin.ProcessOpenGL(&frame);
    EXPECT_NEAR(plugin.frames[1].deltaTime, 0.05f, 1e-6f);
    plugin.DeInitGL();
}

struct ParseCase {
    const char* text;   ///< FXQOR_FIXED_DT as set, null when absent
    double value;       ///< the setting it gives
};

class FixedStepParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(FixedStepParsing, ReadsTheLeadingNumber)
{
    EXPECT_EQ(fx::parseFixedStep(GetParam().text), GetParam().value);
}

// An absent variable gives -1, while text without a number gives 0. Reading stops at the first
// character that does not fit, so "0,02" yields 0, and only one sign is taken. Overflow gives
// HUGE_VAL and underflow 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, FixedStepParsing,
    testing::Values(ParseCase{nullptr, -1.0}, ParseCase{"0.25 seconds", 0.25}, ParseCase{"abc", 0.0},
                    ParseCase{"", 0.0}, ParseCase{" \t0.02", 0.02}, ParseCase{"+0.5", 0.5}, ParseCase{"-2", -2.0},
                    ParseCase{"1e-3", 0.001}, ParseCase{"0,02", 0.0}, ParseCase{"+-1", 0.0},
                    ParseCase{"1e999", HUGE_VAL}, ParseCase{"1e-999", 0.0}));

// A host running under a decimal-comma locale must still read "0.02" as 0.02.
TEST(FrameClock, ParsingIgnoresTheProcessLocale)
{
    const std::string folder = testing::TempDir() + "lettora-locale";
    const std::string command = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
    // The result is not checked because the folder may remain from an earlier run.
    mkdir(folder.c_str(), 0700);
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef could not build de_DE.UTF-8 (Debian package locales)";
    // The C library looks in LOCPATH when setlocale() loads a locale, so the variable is needed
    // only for that call.
    setenv("LOCPATH", folder.c_str(), 1);
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    ASSERT_TRUE(switched);
    // strtod() follows the process locale, so reading "0,5" as 0.5 proves that the decimal comma
    // is in effect. Without that proof, the check of "0.02" could pass under an ordinary locale.
    const double commaReading = std::strtod("0,5", nullptr);
    const double parsed = fx::parseFixedStep("0.02");
    // The locale is put back before the remaining assertions, so a failure there cannot leave
    // later tests with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(commaReading, 0.5) << "the decimal-comma locale is not in effect";
    EXPECT_EQ(parsed, 0.02);
}

TEST_F(FrameLoop, BadFramesFailAndChangeNothing)
{
    TestPlugin plugin;
    EXPECT_EQ(plugin.ProcessOpenGL(&frame), ffgl::FF_FAIL);   // before InitGL
    initialise(plugin);

    // Each copy spoils a single field of a valid input, so a failure can come only from that
    // field.
    ffgl::FFGLTextureStruct zeroHandle = input;
    zeroHandle.Handle = 0;
    ffgl::FFGLTextureStruct zeroWidth = input;
    zeroWidth.Width = 0;
    ffgl::FFGLTextureStruct zeroHeight = input;
    zeroHeight.Height = 0;
    ffgl::FFGLTextureStruct* badTextures[] = {&zeroHandle, &zeroWidth, &zeroHeight, nullptr};
    for (ffgl::FFGLTextureStruct* bad : badTextures) {
        ffgl::FFGLTextureStruct* list[1] = {bad};
        ffgl::ProcessOpenGLStruct badFrame = {1, list, 0};
        EXPECT_EQ(plugin.ProcessOpenGL(&badFrame), ffgl::FF_FAIL);
    }
    ffgl::ProcessOpenGLStruct noInputs = {0, inputs, 0};
    ffgl::ProcessOpenGLStruct noArray = {1, nullptr, 0};
    EXPECT_EQ(plugin.ProcessOpenGL(&noInputs), ffgl::FF_FAIL);
    EXPECT_EQ(plugin.ProcessOpenGL(&noArray), ffgl::FF_FAIL);
    EXPECT_EQ(plugin.ProcessOpenGL(nullptr), ffgl::FF_FAIL);
    EXPECT_TRUE(plugin.frames.empty());

    ASSERT_EQ(plugin.ProcessOpenGL(&frame), ffgl::FF_SUCCESS);
    // The refused frames have used up no frame number and no time: the first good one is still
    // frame 0 at 1/60.
    EXPECT_EQ(plugin.frames[0].frameIndex, 0u);
    EXPECT_DOUBLE_EQ(plugin.frames[0].time, 1.0 / 60.0);
    plugin.DeInitGL();
}

TEST_F(FrameLoop, ZeroSizesFallBackToTheInput)
{
    TestPlugin plugin;
    initialise(plugin, 0, 0);
    // Without a hardware size there is nothing to divide by, so the coordinates reach 1.0. The
    // empty viewport likewise gives way to the picture size, 1280 by 720.
    input.HardwareWidth = 0;
    input.HardwareHeight = 0;
    plugin.ProcessOpenGL(&frame);
    EXPECT_EQ(plugin.frames[0].outputWidth, 1280u);
    EXPECT_EQ(plugin.frames[0].outputHeight, 720u);
    EXPECT_EQ(plugin.frames[0].maxU, 1.0f);
    EXPECT_EQ(plugin.frames[0].maxV, 1.0f);
    plugin.DeInitGL();
}

TEST_F(FrameLoop, FailedEffectInitReleasesOnceAndLeavesTheInstanceUnready)
{
    TestPlugin plugin;
    plugin.initResult = false;
    const ffgl::FFGLViewportStruct viewport = {0, 0, 64, 64};
    EXPECT_EQ(plugin.InitGL(&viewport), ffgl::FF_FAIL);
    // InitGL() itself releases the effect when its initialisation fails. The later DeInitGL()
    // succeeds but must not release it a second time, so the count stays at 1.
    EXPECT_EQ(plugin.deInitCalls, 1);
    EXPECT_EQ(plugin.ProcessOpenGL(&frame), ffgl::FF_FAIL);
    EXPECT_EQ(plugin.DeInitGL(), ffgl::FF_SUCCESS);
    EXPECT_EQ(plugin.deInitCalls, 1);
}

TEST_F(FrameLoop, TimeAndBeatsContinueAcrossAGlRestart)
{
    TestPlugin plugin;
    initialise(plugin);
    plugin.ProcessOpenGL(&frame);
    plugin.DeInitGL();
    EXPECT_EQ(plugin.deInitCalls, 1);
    initialise(plugin);
    // The step after the restart is measured from the frame before it, giving 1/60 + 0.05, or
    // about 0.0667 seconds. At 120 beats per minute that is about 0.133 beats.
    fakeNow += 0.05;
    plugin.ProcessOpenGL(&frame);
    ASSERT_EQ(plugin.frames.size(), 2u);
    EXPECT_EQ(plugin.frames[1].frameIndex, 1u);
    EXPECT_NEAR(plugin.frames[1].time, 1.0 / 60.0 + 0.05, 1e-9);
    EXPECT_NEAR(plugin.frames[1].beats, 2.0 * plugin.frames[1].time, 1e-9);
    plugin.DeInitGL();
}

TEST_F(FrameLoop, FrameRestoresTheHostViewportAndDrawState)
{
    TestPlugin plugin;
    // With blending left on by the effect, the check below shows that the frame switches it off
    // again.
    plugin.leaveBlendOn = true;
    initialise(plugin);
    testgl::RenderTarget target;
    ASSERT_TRUE(target.create(64, 32));
    frame.HostFBO = target.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // This rectangle matches neither the plugin's 640 by 360 nor the target's 64 by 32, so only a
    // true restore passes.
    glViewport(3, 4, 50, 20);
    ASSERT_EQ(plugin.ProcessOpenGL(&frame), ffgl::FF_SUCCESS);

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[1], 4);
    EXPECT_EQ(viewport[2], 50);
    EXPECT_EQ(viewport[3], 20);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    GLint value = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    // Texture bindings belong to a unit, so unit 2 has to be active for its binding to be read.
    // Unit 0 is made active again afterwards.
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, static_cast<GLint>(target.framebuffer));
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    target.release();
    plugin.DeInitGL();
}

} // namespace
