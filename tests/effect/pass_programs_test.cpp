// Every program an instance links is a compile the host's thread waits for
// when the effect is dropped on a layer: an instance links the programs its
// shading plan draws with, and no other, whatever it draws afterwards.
#include "effect/lettora.h"
#include "effect/look_table.h"
#include "gl/gl_api.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"

#include <gtest/gtest.h>

namespace {

/// glLinkProgram calls since the counter was installed.
int linkCalls = 0;
/// The driver's glLinkProgram, which the counting one forwards to.
PFNGLLINKPROGRAMPROC driverLinkProgram = nullptr;

void APIENTRY countingLinkProgram(GLuint program)
{
    linkCalls += 1;
    driverLinkProgram(program);
}

class PassPrograms : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        // Large enough that the trimmed plan cuts the background into rectangles.
        ASSERT_TRUE(target.create(480, 270));
        input.create();
        driverLinkProgram = glLinkProgram;
        glLinkProgram = countingLinkProgram;
        linkCalls = 0;
    }

    void TearDown() override
    {
        glLinkProgram = driverLinkProgram;
        input.release();
        target.release();
        testgl::GlTest::TearDown();
    }

    bool init(lettora::Lettora& effect)
    {
        const ffgl::FFGLViewportStruct viewport = {0, 0, 480, 270};
        return effect.InitGL(&viewport) == ffgl::FF_SUCCESS;
    }

    /// One frame of every look, "Mix" at 0.5 so that all three passes draw.
    void drawEveryLook(lettora::Lettora& effect)
    {
        effect.SetFloatParameter(effect.controls().mix.index, 0.5f);
        ffgl::ProcessOpenGLStruct frame = input.frame(target.framebuffer);
        for (int look = 0; look < lettora::lookCount; ++look) {
            effect.SetFloatParameter(effect.controls().look.index, static_cast<float>(look));
            target.bind();
            ASSERT_EQ(effect.ProcessOpenGL(&frame), ffgl::FF_SUCCESS) << "look " << look;
        }
    }

    /// Which of the four programs are linked, as "out batched text mix" with "-" for one that is not.
    static std::string linkedPrograms(const lettora::Lettora& effect)
    {
        const gl::ShaderProgram* programs[] = {&effect.backgroundProgram(), &effect.batchedBackgroundProgram(),
                                               &effect.letterProgram(), &effect.mixingProgram()};
        const char* const names[] = {"out", "batched", "text", "mix"};
        std::string linked;
        for (int i = 0; i < 4; ++i)
            linked += std::string(i > 0 ? " " : "") + (programs[i]->program != 0 ? names[i] : "-");
        return linked;
    }

    testgl::RenderTarget target;
    testgl::GreyInput input;
};

/// A plan forced on an instance and the programs it must link.
struct PlanCase {
    const char* name;      ///< for the failure message
    bool trimmed;          ///< setTrimmedShading's argument
    const char* linked;    ///< linkedPrograms after every look has drawn
};

const PlanCase planCases[] = {
    {"whole quads: nc_out, nc_text, nc_mix", false, "out - text mix"},
    {"trimmed: nc_out_batched, nc_text, nc_mix", true, "- batched text mix"},
};

TEST_F(PassPrograms, AnInstanceLinksThreeProgramsAndNoneOfTheOtherPlan)
{
    for (const PlanCase& test : planCases) {
        SCOPED_TRACE(test.name);
        linkCalls = 0;
        lettora::Lettora effect;
        effect.setTrimmedShading(test.trimmed);
        ASSERT_TRUE(init(effect));
        EXPECT_EQ(linkCalls, 3);
        drawEveryLook(effect);
        EXPECT_EQ(effect.trimsShading(), test.trimmed);
        EXPECT_EQ(linkCalls, 3) << "a frame linked a program";
        EXPECT_EQ(linkedPrograms(effect), test.linked);

        // A restart links the same three again.
        effect.DeInitGL();
        EXPECT_EQ(linkedPrograms(effect), "- - - -");
        ASSERT_TRUE(init(effect));
        drawEveryLook(effect);
        EXPECT_EQ(linkCalls, 6);
        EXPECT_EQ(linkedPrograms(effect), test.linked);
        effect.DeInitGL();
    }
}

TEST_F(PassPrograms, APlanForcedAfterStartingLinksItsBackgroundOnFirstNeed)
{
    for (const PlanCase& test : planCases) {
        SCOPED_TRACE(test.name);
        lettora::Lettora effect;
        effect.setTrimmedShading(!test.trimmed);
        ASSERT_TRUE(init(effect));
        drawEveryLook(effect);
        linkCalls = 0;
        effect.setTrimmedShading(test.trimmed);
        drawEveryLook(effect);
        EXPECT_EQ(effect.trimsShading(), test.trimmed);
        EXPECT_EQ(linkCalls, 1) << "the other plan's background, once";
        EXPECT_EQ(linkedPrograms(effect), "out batched text mix");

        // The forced plan holds for the next GL initialisation, which links only its own programs.
        effect.DeInitGL();
        linkCalls = 0;
        ASSERT_TRUE(init(effect));
        drawEveryLook(effect);
        EXPECT_EQ(linkCalls, 3);
        EXPECT_EQ(linkedPrograms(effect), test.linked);
        effect.DeInitGL();
    }
}

} // namespace
