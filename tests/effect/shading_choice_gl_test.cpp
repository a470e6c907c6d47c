// The shading plan an instance takes on a real context: from the renderer,
// or from FXQOR_SHADING_PLAN, or forced by its owner; and the one line per
// process that tells the host's log which renderer was found and what it got.
#include "effect/lettora.h"
#include "effect/shading_choice.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"
#include "tests/support/host_calls.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex logMutex;
std::vector<std::string> received;

void FF_CALL collect(char* text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    received.emplace_back(text);
}

/// FXQOR_SHADING_PLAN as set (null: unset) or a plan forced in code, and what the instance must do.
struct PlanCase {
    const char* name;        ///< test label
    const char* setting;     ///< FXQOR_SHADING_PLAN, null when unset
    int forced;              ///< -1 none, 0 setTrimmedShading(false), 1 setTrimmedShading(true)
    int expectTrimmed;       ///< 1 trimmed, 0 whole, -1 as the renderer decides
};

const PlanCase planCases[] = {
    {"Unset", nullptr, -1, -1},
    {"Whole", "whole", -1, 0},
    {"Trimmed", "trimmed", -1, 1},
    {"UnknownWordLeavesItToTheRenderer", "fastest", -1, -1},
    {"CodeForcesTrimmedOverWhole", "whole", 1, 1},
    {"CodeForcesWholeOverTrimmed", "trimmed", 0, 0},
};

class ShadingChoiceGl : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        ASSERT_TRUE(target.create(320, 180));
        input.create();
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    }

    void TearDown() override
    {
        input.release();
        target.release();
        unsetenv("FXQOR_SHADING_PLAN");
        lettora::resetShadingSettingForTesting();
        lettora::resetShadingReportForTesting();
        testgl::GlTest::TearDown();
    }

    void setSetting(const char* setting)
    {
        if (setting != nullptr)
            setenv("FXQOR_SHADING_PLAN", setting, 1);
        else
            unsetenv("FXQOR_SHADING_PLAN");
        lettora::resetShadingSettingForTesting();
    }

    bool softwareHere() const { return lettora::isSoftwareRasteriser({renderer.c_str(), vendor.c_str()}); }

    testgl::RenderTarget target;
    testgl::GreyInput input;
    std::string renderer;
    std::string vendor;
};

TEST_F(ShadingChoiceGl, EachInstanceTakesThePlanItIsGivenAndDrawsWithIt)
{
    for (const PlanCase& test : planCases) {
        SCOPED_TRACE(test.name);
        setSetting(test.setting);
        lettora::Lettora effect;
        if (test.forced >= 0)
            effect.setTrimmedShading(test.forced == 1);
        effect.SetTextParameter(effect.controls().names.index, "WIDE");
        const ffgl::FFGLViewportStruct viewport = {0, 0, 320, 180};
        ASSERT_EQ(effect.InitGL(&viewport), ffgl::FF_SUCCESS);
        const bool trimmed = test.expectTrimmed < 0 ? softwareHere() : test.expectTrimmed == 1;
        EXPECT_EQ(effect.trimsShading(), trimmed);

        ffgl::ProcessOpenGLStruct frame = input.frame(target.framebuffer);
        target.bind();
        EXPECT_EQ(effect.ProcessOpenGL(&frame), ffgl::FF_SUCCESS);
        // A whole-quad frame draws the background at once and every glyph
        // whole; a trimmed one leaves out the background under the letters.
        const lettora::ShadingPlan& plan = effect.shadingPlan();
        ASSERT_FALSE(plan.glyphs.empty());
        EXPECT_EQ(plan.backgroundWhole, !trimmed);
        if (!trimmed) {
            for (const lettora::GlyphShading& glyph : plan.glyphs)
                EXPECT_EQ(glyph.cover, lettora::GlyphCover::Whole);
        }
        effect.DeInitGL();
    }
}

TEST_F(ShadingChoiceGl, TheFirstInstanceOfTheProcessLogsTheRendererAndItsPlanOnce)
{
    /// FXQOR_SHADING_PLAN and the plan the line must name.
    struct LogCase {
        const char* setting;   ///< null: unset
        std::string plan;      ///< the end of the line
    };
    const std::vector<LogCase> cases = {
        {nullptr, softwareHere() ? "shading plan: trimmed (software rasteriser" : "shading plan: whole (graphics"},
        {"whole", "shading plan: whole (set by FXQOR_SHADING_PLAN)"},
        {"trimmed", "shading plan: trimmed (set by FXQOR_SHADING_PLAN)"},
    };
    for (const LogCase& test : cases) {
        SCOPED_TRACE(test.setting != nullptr ? test.setting : "unset");
        setSetting(test.setting);
        lettora::resetShadingReportForTesting();
        {
            std::lock_guard<std::mutex> lock(logMutex);
            received.clear();
        }
        SetLogCallback(collect);
        testing::internal::CaptureStderr();
        void* first = hostcall::instantiate(64, 36);
        void* second = hostcall::instantiate(64, 36);
        const std::string printed = testing::internal::GetCapturedStderr();
        SetLogCallback(nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, first);
        hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, second);

        const std::vector<std::string> lines = testtext::nonEmptyLines(printed);
        ASSERT_EQ(lines.size(), 1u) << printed;
        EXPECT_EQ(lines[0].rfind("[QorFX] renderer: " + renderer + " (vendor: " + vendor + ")", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(test.plan), std::string::npos) << lines[0];
        std::lock_guard<std::mutex> lock(logMutex);
        EXPECT_EQ(received, lines);
    }
}

} // namespace
