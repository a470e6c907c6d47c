// The effect object across GL restarts, driven in-process like the FFGL layer does.
#include "effect/lettora.h"
#include "fonts/font_catalogue.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"

#include <gtest/gtest.h>

namespace {

class LettoraLifecycle : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        ASSERT_TRUE(target.create(96, 48));
        input.create();
    }

    void TearDown() override
    {
        input.release();
        target.release();
        testgl::GlTest::TearDown();
    }

    bool init(lettora::Lettora& effect)
    {
        const ffgl::FFGLViewportStruct viewport = {0, 0, 96, 48};
        return effect.InitGL(&viewport) == ffgl::FF_SUCCESS;
    }

    std::vector<testgl::Rgba8> render(lettora::Lettora& effect)
    {
        ffgl::ProcessOpenGLStruct frame = input.frame(target.framebuffer);
        target.bind();
        EXPECT_EQ(effect.ProcessOpenGL(&frame), ffgl::FF_SUCCESS);
        return target.readPixels();
    }

    testgl::RenderTarget target;
    testgl::GreyInput input;
};

bool samePixels(const std::vector<testgl::Rgba8>& a, const std::vector<testgl::Rgba8>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
            return false;
    return true;
}

TEST_F(LettoraLifecycle, GlRestartReloadsTheFontAndKeepsTheShownName)
{
    lettora::Lettora effect;
    effect.SetFloatParameter(effect.controls().change.index, static_cast<float>(lettora::ChangeManual));
    effect.SetFloatParameter(effect.controls().transition.index, static_cast<float>(lettora::TransitionCut));
    ASSERT_TRUE(init(effect));
    EXPECT_EQ(effect.loadedFontIndex(), -1);
    render(effect);
    EXPECT_EQ(effect.loadedFontIndex(), 0);
    effect.SetFloatParameter(effect.controls().nextName.index, 1.0f);
    const std::vector<testgl::Rgba8> before = render(effect);
    EXPECT_EQ(effect.schedule().nameIndex, 1);

    effect.DeInitGL();
    EXPECT_EQ(effect.loadedFontIndex(), -1);
    EXPECT_EQ(effect.loadedFont().texture, 0u);
    ASSERT_TRUE(init(effect));
    const std::vector<testgl::Rgba8> after = render(effect);
    EXPECT_EQ(effect.schedule().nameIndex, 1);
    EXPECT_EQ(effect.loadedFontIndex(), 0);
    EXPECT_NE(effect.loadedFont().texture, 0u);
    EXPECT_TRUE(samePixels(before, after));
    effect.DeInitGL();
}

TEST_F(LettoraLifecycle, FontSwitchLoadsTheSelectedFaceOnce)
{
    lettora::Lettora effect;
    ASSERT_TRUE(init(effect));
    render(effect);
    const uint32_t anton = effect.loadedFont().texture;
    effect.SetFloatParameter(effect.controls().font.index, 8.0f);
    render(effect);
    EXPECT_EQ(effect.loadedFontIndex(), 8);
    EXPECT_EQ(effect.loadedFont().pxRange, 10.0f);
    EXPECT_EQ(glIsTexture(anton), GL_FALSE);   // the previous atlas is released
    const uint32_t blackOps = effect.loadedFont().texture;
    render(effect);
    EXPECT_EQ(effect.loadedFont().texture, blackOps);
    effect.SetFloatParameter(effect.controls().font.index, 11.0f);
    render(effect);
    EXPECT_EQ(effect.loadedFont().pxRange, 8.0f);   // Monoton's range
    effect.DeInitGL();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Stands in for a driver that fails an atlas upload: the next `failures`
// uploads raise a GL error, as an out-of-memory upload would. An upload makes
// unit 0 active and then puts the caller's unit back; the error comes with the
// second of those calls, inside the upload. (The atlas gets no mipmaps at load.)
int uploadFailures = 0;
int activeTextureCalls = 0;
PFNGLACTIVETEXTUREPROC realActiveTexture = nullptr;

void APIENTRY failingActiveTexture(GLenum unit)
{
    realActiveTexture(unit);
    activeTextureCalls += 1;
    if (uploadFailures > 0 && activeTextureCalls % 2 == 0) {
        --uploadFailures;
        glEnable(0xFFFF);   // GL_INVALID_ENUM, raised during the upload
    }
}

/// Routes glActiveTexture through the failing stand-in while it lives.
struct FailingUploads {
    explicit FailingUploads(int failures)
    {
        uploadFailures = failures;
        activeTextureCalls = 0;
        realActiveTexture = glActiveTexture;
        glActiveTexture = failingActiveTexture;
    }
    ~FailingUploads()
    {
        glActiveTexture = realActiveTexture;
        uploadFailures = 0;
    }
};

TEST_F(LettoraLifecycle, FontThatFailsToLoadFallsBackToTheDefaultFace)
{
    lettora::Lettora effect;
    ASSERT_TRUE(init(effect));
    render(effect);
    effect.SetFloatParameter(effect.controls().font.index, 11.0f);   // Monoton, distance range 8
    {
        const FailingUploads failing(1);   // Monoton's upload fails; the default face's works
        render(effect);
    }
    EXPECT_EQ(effect.loadedFontIndex(), 11);
    EXPECT_NE(effect.loadedFont().texture, 0u);
    EXPECT_EQ(effect.loadedFont().pxRange, fonts::defaultFontFace().distanceRange);
    EXPECT_EQ(effect.loadedFont().glyphs, fonts::defaultFontFace().glyphs);
    // The failed face is not tried again on the next frames.
    const uint32_t fallback = effect.loadedFont().texture;
    render(effect);
    EXPECT_EQ(effect.loadedFont().texture, fallback);
    effect.DeInitGL();
}

TEST_F(LettoraLifecycle, FaceAndDefaultFailingLeaveNoFontAndAreNotRetried)
{
    lettora::Lettora effect;
    ASSERT_TRUE(init(effect));
    effect.SetFloatParameter(effect.controls().font.index, 5.0f);
    {
        const FailingUploads failing(2);
        render(effect);
    }
    EXPECT_EQ(effect.loadedFontIndex(), 5);
    EXPECT_EQ(effect.loadedFont().texture, 0u);
    render(effect);
    EXPECT_EQ(effect.loadedFont().texture, 0u);   // no new attempt until "Font" changes
    effect.SetFloatParameter(effect.controls().font.index, 6.0f);
    render(effect);
    EXPECT_NE(effect.loadedFont().texture, 0u);
    effect.DeInitGL();
}

// An error the host left pending says nothing about the font: the chosen face loads.
TEST_F(LettoraLifecycle, HostErrorLeftPendingDoesNotCostTheChosenFace)
{
    lettora::Lettora effect;
    ASSERT_TRUE(init(effect));
    render(effect);
    effect.SetFloatParameter(effect.controls().font.index, 11.0f);
    glBindTexture(0x1234, 0);   // the host leaves GL_INVALID_ENUM pending
    render(effect);
    EXPECT_EQ(effect.loadedFontIndex(), 11);
    EXPECT_EQ(effect.loadedFont().glyphs, fonts::fontFace(11).glyphs);
    EXPECT_EQ(effect.loadedFont().pxRange, 8.0f);
    effect.DeInitGL();
}

} // namespace
