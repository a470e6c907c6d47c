// Trimmed shading leaves the pictures as they are: two effect instances, one
// shading only where the letters can change a pixel and one drawing every
// glyph quad whole and the background everywhere, are driven alike and must
// agree on every channel of every pixel within 1/255.
#include "effect/lettora.h"
#include "effect/look_table.h"
#include "fonts/font_catalogue.h"
#include "host/camera_stand_in.h"
#include "host/input_texture.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every frame steps 0.05 s, so a transition is seen at ages 0, 0.05, 0.1 and so on; a
// frame that asks for letters beyond the atlas waits for them, so that both instances
// show a name from the same frame.
const bool fixedStep = [] {
    setenv("FXQOR_FIXED_DT", "0.05", 1);
    setenv("FXQOR_WAIT_FOR_LETTERS", "1", 1);
    return true;
}();

constexpr float frameStep = 0.05f;

/// Short and long names, one with a character no face has (drawn as "?") and
/// Vietnamese capitals; "|" keeps the spaces inside a name.
const char* const testNames = "ZAVIK|QUINTESSENTIAL SPECTACULAR GRANDMASTER WIZARDRY|\xC4\x90\xE1\xBA\xB6NG \xE6\xBC\xA2 MY";

const char* const fitLabels[] = {"Stretch To Fill", "Fit Inside", "Fit Height"};
const char* const transitionLabels[] = {"Cut", "Flash", "Glitch", "Wipe", "Zoom"};

/// Where an output sits in its framebuffer.
struct Output {
    int width;     ///< output width, pixels
    int height;    ///< output height, pixels
    int x = 0;     ///< left edge within the framebuffer
    int y = 0;     ///< bottom edge within the framebuffer
};

/// The two instances, their framebuffers and the frame clock.
class ShadingIdentity : public testgl::GlTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixedStep);
        testgl::GlTest::SetUp();
    }

    void TearDown() override
    {
        stop();
        testgl::GlTest::TearDown();
    }

    /// Starts both instances on an output; `margin` extra framebuffer pixels lie right of and above it.
    void start(const Output& placement, int marginRight = 0, int marginTop = 0)
    {
        output = placement;
        const int framebufferWidth = output.x + output.width + marginRight;
        const int framebufferHeight = output.y + output.height + marginTop;
        ASSERT_TRUE(trimmedTarget.create(framebufferWidth, framebufferHeight));
        ASSERT_TRUE(wholeTarget.create(framebufferWidth, framebufferHeight));
        input.upload(host::makeCameraStandIn(output.width, output.height));
        // Forced both ways, so that neither the renderer nor FXQOR_SHADING_PLAN
        // can make the two instances draw alike.
        trimmed.setTrimmedShading(true);
        whole.setTrimmedShading(false);
        const ffgl::FFGLViewportStruct viewport = {static_cast<uint32_t>(output.x), static_cast<uint32_t>(output.y),
                                                   static_cast<uint32_t>(output.width),
                                                   static_cast<uint32_t>(output.height)};
        ASSERT_EQ(trimmed.InitGL(&viewport), ffgl::FF_SUCCESS);
        ASSERT_EQ(whole.InitGL(&viewport), ffgl::FF_SUCCESS);
        started = true;
        setBoth(trimmed.controls().change.index, 4.0f);   // "Manual (Next Name)"
        setBoth(trimmed.controls().ledDots.index, 0.8f);
        setTextBoth(trimmed.controls().names.index, testNames);
    }

    void stop()
    {
        if (started) {
            trimmed.DeInitGL();
            whole.DeInitGL();
            started = false;
        }
        input.release();
        trimmedTarget.release();
        wholeTarget.release();
    }

    void setBoth(int index, float value)
    {
        trimmed.SetFloatParameter(static_cast<uint32_t>(index), value);
        whole.SetFloatParameter(static_cast<uint32_t>(index), value);
    }

    void setTextBoth(int index, const char* text)
    {
        trimmed.SetTextParameter(static_cast<uint32_t>(index), text);
        whole.SetTextParameter(static_cast<uint32_t>(index), text);
    }

    /// Fires "Next Name" for the next frame.
    void nextName()
    {
        setBoth(trimmed.controls().nextName.index, 0.0f);
        setBoth(trimmed.controls().nextName.index, 1.0f);
    }

    /// One frame of each instance; compares the two framebuffers whole.
    void compareFrame(const std::string& what)
    {
        ffgl::FFGLTextureStruct* inputs[1] = {&input.record};
        time += frameStep;
        for (lettora::Lettora* effect : {&trimmed, &whole}) {
            testgl::RenderTarget& target = effect == &trimmed ? trimmedTarget : wholeTarget;
            target.clear(0.2f, 0.3f, 0.4f, 1.0f);
            target.bind();
            effect->SetTime(time);
            ffgl::ProcessOpenGLStruct frame = {1, inputs, target.framebuffer};
            ASSERT_EQ(effect->ProcessOpenGL(&frame), ffgl::FF_SUCCESS) << what;
        }
        const std::vector<testgl::Rgba8> a = trimmedTarget.readPixels();
        const std::vector<testgl::Rgba8> b = wholeTarget.readPixels();
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        size_t worst = 0;
        int worstDifference = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int difference = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                                             std::abs(a[i].b - b[i].b), std::abs(a[i].a - b[i].a)});
            if (difference > 1) {
                differing += 1;
                if (difference > worstDifference) {
                    worstDifference = difference;
                    worst = i;
                }
            }
        }
        frames += 1;
        const lettora::ShadingPlan& plan = trimmed.shadingPlan();
        for (const lettora::GlyphShading& glyph : plan.glyphs)
            cutGlyphs += glyph.cover == lettora::GlyphCover::Rects ? 1 : 0;
        cutBackgrounds += plan.backgroundWhole ? 0 : 1;
        const int width = trimmedTarget.width;
        EXPECT_EQ(differing, 0) << what << ": worst at (" << worst % static_cast<size_t>(width) << ", "
                                << worst / static_cast<size_t>(width) << ") from the bottom-left, "
                                << worstDifference << "/255 apart";
    }

    /// A name change with the current settings, seen over the transition.
    void compareChange(const std::string& what)
    {
        nextName();
        for (int step = 0; step < 4; ++step)
            compareFrame(what + ", age " + std::to_string(step * frameStep));
    }

    /// Every look x fit x transition, one name change each, cycling through the names.
    void compareEveryCombination(const std::string& size)
    {
        for (int look = 0; look < lettora::lookCount; ++look)
            for (int fit = 0; fit < 3; ++fit)
                for (int transition = 0; transition < 5; ++transition) {
                    setBoth(trimmed.controls().look.index, static_cast<float>(look));
                    setBoth(trimmed.controls().fit.index, static_cast<float>(fit));
                    setBoth(trimmed.controls().transition.index, static_cast<float>(transition));
                    compareChange(size + " " + lettora::lookTable[look].name + ", " + fitLabels[fit] + ", " +
                                  transitionLabels[transition]);
                }
    }

    lettora::Lettora trimmed;
    lettora::Lettora whole;
    testgl::RenderTarget trimmedTarget;
    testgl::RenderTarget wholeTarget;
    host::InputTexture input;
    Output output{0, 0};
    double time = 0.0;
    int frames = 0;
    int cutGlyphs = 0;        ///< glyphs the trimmed instance drew within rectangles
    int cutBackgrounds = 0;   ///< frames whose background left pixels out
    bool started = false;
};

TEST_F(ShadingIdentity, EveryLookFitAndTransition)
{
    start({480, 270});
    compareEveryCombination("480x270");
    // Otherwise the test would compare the same drawing twice.
    EXPECT_GT(cutGlyphs, frames);
    EXPECT_GT(cutBackgrounds, frames / 4);
}

// A screen pixel spans several atlas texels: the sampler minifies and reads the mipmaps.
TEST_F(ShadingIdentity, EveryLookFitAndTransitionAt160x90)
{
    start({160, 90});
    compareEveryCombination("160x90");
}

TEST_F(ShadingIdentity, EveryFace)
{
    start({480, 270});
    setTextBoth(trimmed.controls().names.index, "ABCDEFGHIJKLM|NOPQRSTUVWXYZ|0123456789&?!");
    for (int face = 0; face < fonts::fontCount(); ++face)
        for (int fit : {0, 2})
            for (int look : {0, 4}) {
                setBoth(trimmed.controls().font.index, static_cast<float>(face));
                setBoth(trimmed.controls().fit.index, static_cast<float>(fit));
                setBoth(trimmed.controls().look.index, static_cast<float>(look));
                nextName();
                compareFrame(std::string(fonts::fontDisplayName(face)) + ", " + fitLabels[fit] + ", " +
                             lettora::lookTable[look].name);
            }
}

// Large outputs, sparingly: llvmpipe takes a good part of a second per 4K frame.
// Letters made beyond the atlas sit in pages above it, whose cells the
// trimmed plan reads as it reads the atlas's own: the same pictures, small
// (mipmaps of the grown atlas) and large.
TEST_F(ShadingIdentity, LettersMadeBeyondTheAtlas)
{
    for (const Output& size : {Output{160, 90}, Output{960, 540}}) {
        start(size);
        setTextBoth(trimmed.controls().names.index,
                    "\xC5\x81UKASZ DVO\xC5\x98\xC3\x81K|\xC5\x9E\x41H\xC4\xB0N|\xC5\xBB\xC3\x93\xC5\x81\xC4\x86");
        for (int face : {0, 2, 6, 11})
            for (int look : {0, 4}) {
                setBoth(trimmed.controls().font.index, static_cast<float>(face));
                setBoth(trimmed.controls().look.index, static_cast<float>(look));
                nextName();
                compareFrame(std::string(fonts::fontDisplayName(face)) + ", " + lettora::lookTable[look].name + ", " +
                             std::to_string(size.width) + " wide");
            }
        EXPECT_NE(trimmed.loadedGrownFace(), nullptr);
        stop();
    }
}

TEST_F(ShadingIdentity, LargeOutputs)
{
    struct Case {
        int width, height, look, fit, transition;
    };
    const Case cases[] = {
        {1920, 1080, 0, 0, 1},   // the defaults: Red LED, Stretch To Fill, Flash
        {3840, 2160, 0, 0, 1},
        {3840, 2160, 4, 2, 4},   // Neon Outline, Fit Height, Zoom
        {3840, 2160, 2, 1, 2},   // Camera In Text, Fit Inside, Glitch
    };
    for (const Case& c : cases) {
        start({c.width, c.height});
        setBoth(trimmed.controls().look.index, static_cast<float>(c.look));
        setBoth(trimmed.controls().fit.index, static_cast<float>(c.fit));
        setBoth(trimmed.controls().transition.index, static_cast<float>(c.transition));
        nextName();
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                                 lettora::lookTable[c.look].name + ", " + fitLabels[c.fit] + ", " +
                                 transitionLabels[c.transition];
        compareFrame(what + ", age 0");
        compareFrame(what + ", age 0.05");
        stop();
    }
    EXPECT_GT(cutGlyphs, frames);
    EXPECT_GT(cutBackgrounds, 0);
}

// A margin wider than a narrow frame mirrors the name; the output may also
// sit inside a larger framebuffer, away from its corner; "Mix" blends the input back.
TEST_F(ShadingIdentity, MirroredNameOffsetOutputAndMix)
{
    start({100, 600, 40, 24}, 30, 20);
    setBoth(trimmed.controls().margin.index, 0.3f);
    setBoth(trimmed.controls().mix.index, 0.6f);
    for (int look : {0, 2, 4})
        for (int fit = 0; fit < 3; ++fit) {
            setBoth(trimmed.controls().look.index, static_cast<float>(look));
            setBoth(trimmed.controls().fit.index, static_cast<float>(fit));
            nextName();
            compareFrame(std::string("100x600 at (40, 24), margin 0.3, ") + lettora::lookTable[look].name + ", " +
                         fitLabels[fit]);
        }
}

/// Width of mipmap level 1 of a texture (0 when it has none) and its minifying filter.
void atlasLevels(GLuint texture, GLint& levelOneWidth, GLint& minFilter)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Names drawn large never read the atlas's mipmaps: they are generated on the
// first frame that draws a glyph small, and a font switch does not make them.
TEST_F(ShadingIdentity, MipmapsAreMadeWhenASmallGlyphFirstNeedsThem)
{
    start({480, 270});
    compareFrame("ZAVIK");   // the first name, large: every glyph magnified
    GLint levelOne = -1;
    GLint filter = 0;
    atlasLevels(trimmed.loadedFont().texture, levelOne, filter);
    EXPECT_EQ(levelOne, 0);
    EXPECT_EQ(filter, GL_LINEAR);
    nextName();
    compareFrame("the long name, minified");
    atlasLevels(trimmed.loadedFont().texture, levelOne, filter);
    EXPECT_EQ(levelOne, trimmed.loadedFont().width / 2);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    nextName();
    compareFrame("a short name again");
    atlasLevels(trimmed.loadedFont().texture, levelOne, filter);
    EXPECT_EQ(filter, GL_LINEAR);   // the levels stay, unread
    setBoth(trimmed.controls().font.index, 4.0f);
    nextName();
    compareFrame("ZAVIK in another face");
    atlasLevels(trimmed.loadedFont().texture, levelOne, filter);
    EXPECT_EQ(levelOne, 0);
}

// A host that scissors its own output keeps its scissor, and the effect then
// draws as it always did: the scissor cuts both instances alike.
TEST_F(ShadingIdentity, HostScissorIsLeftToTheHost)
{
    start({480, 270});
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 20, 300, 200);
    nextName();
    compareFrame("host scissor on");
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], 20);
    EXPECT_EQ(box[2], 300);
    EXPECT_EQ(box[3], 200);
    EXPECT_EQ(cutGlyphs, 0);
    EXPECT_EQ(cutBackgrounds, 0);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace
