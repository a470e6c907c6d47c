// Instantiations and frames that fail part way, in this process through
// plugMain. Whatever fails (a shader that does not build, a buffer name the GL
// does not hand out, an allocation anywhere in the module's own code), the
// host gets FF_FAIL and no GL object of the failed instance survives; a frame
// cut short by an exception still hands the context back in the host's state.
#include "tests/stress/failing_allocations.h"
#include "tests/stress/gl_call_faults.h"
#include "tests/stress/gl_object_census.h"

#include "host/context_state_check.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"
#include "tests/support/host_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t outputWidth = 48;
constexpr uint32_t outputHeight = 24;

class FailedStart : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        // One whole life first: the entry points are loaded, the prototype
        // exists and the registry has room, so only the instance is new below.
        void* warmUp = hostcall::instantiate(outputWidth, outputHeight);
        ASSERT_NE(warmUp, nullptr);
        hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, warmUp);
    }

    /// Instantiates under `plan`; the GL objects left afterwards must be those of before.
    void expectCleanFailure(const glfault::Plan& plan, const std::string& what)
    {
        const stress::GlObjectCensus before = stress::GlObjectCensus::take();
        void* instance = nullptr;
        {
            const glfault::Faults faults(plan);
            instance = hostcall::instantiate(outputWidth, outputHeight);
        }
        EXPECT_EQ(instance, nullptr) << what;
        if (instance != nullptr)
            hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, instance);
        const std::vector<stress::GlObject> left = stress::GlObjectCensus::take().addedSince(before);
        EXPECT_TRUE(left.empty()) << what << " left " << stress::describe(left);
    }
};

struct StepFailure {
    const char* step;   ///< what fails
    int brokenShader;   ///< shader source (1-based, vertex then fragment per program) that does not compile
    bool noBuffers;     ///< the GL hands out no buffer names
};

class FailedStep : public FailedStart, public testing::WithParamInterface<StepFailure> {};

// The effect builds, in order: the background program, the letter program, the
// glyph mesh's vertex array and buffer, the mix program. A failure on any step
// after the first finds objects of the earlier steps alive.
TEST_P(FailedStep, InstantiationFailsAndLeavesNoObject)
{
    glfault::Plan plan;
    plan.brokenShader = GetParam().brokenShader;
    plan.noBuffers = GetParam().noBuffers;
    expectCleanFailure(plan, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedStep,
                         testing::Values(StepFailure{"background program", 2, false},
                                         StepFailure{"letter program, vertex stage", 3, false},
                                         StepFailure{"letter program, fragment stage", 4, false},
                                         StepFailure{"glyph mesh buffer", 0, true},
                                         StepFailure{"mix program", 6, false}));

// Out of memory at every allocation the module makes while it instantiates:
// the factory, the default values, the shader texts, the registry.
TEST_F(FailedStart, AllocationFailureAnywhereInInstantiationLeavesNothing)
{
    long allocations = 0;
    void* counted = nullptr;
    {
        const glfault::Faults shielded{glfault::Plan()};   // the driver's own allocations are not counted
        failalloc::arm(0);
        counted = hostcall::instantiate(outputWidth, outputHeight);
        allocations = failalloc::disarm();
    }
    ASSERT_NE(counted, nullptr);
    hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, counted);
    ASSERT_GT(allocations, 10);

    const stress::GlObjectCensus before = stress::GlObjectCensus::take();
    for (long failing = 1; failing <= allocations; ++failing) {
        void* instance = nullptr;
        {
            const glfault::Faults shielded{glfault::Plan()};
            failalloc::arm(failing);
            instance = hostcall::instantiate(outputWidth, outputHeight);
            failalloc::disarm();
        }
        EXPECT_EQ(instance, nullptr) << "allocation " << failing << " of " << allocations;
        if (instance != nullptr)
            hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, instance);
        const std::vector<stress::GlObject> left = stress::GlObjectCensus::take().addedSince(before);
        ASSERT_TRUE(left.empty()) << "allocation " << failing << " left " << stress::describe(left);
    }
}

/// An instance with an input and an output framebuffer, to run frames on.
class FailedFrame : public FailedStart {
protected:
    void SetUp() override
    {
        FailedStart::SetUp();
        ASSERT_TRUE(target.create(static_cast<int32_t>(outputWidth), static_cast<int32_t>(outputHeight)));
        input.create();
        checker.expect(target.framebuffer, 0, 0, static_cast<int>(outputWidth), static_cast<int>(outputHeight));
        instance = hostcall::instantiate(outputWidth, outputHeight);
        ASSERT_NE(instance, nullptr);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, instance);
        input.release();
        target.release();
        FailedStart::TearDown();
    }

    /// One frame the way a host sends it, with the module's GL calls under `plan`;
    /// the context-state contract is checked afterwards. Returns the result code
    /// and the trace of wrapped GL calls the frame made.
    std::pair<uint32_t, std::vector<const void*>> frame(const glfault::Plan& plan,
                                                        std::vector<host::StateViolation>& violations)
    {
        checker.restore();
        ffgl::ProcessOpenGLStruct record = input.frame(target.framebuffer);
        uint32_t result = ffgl::FF_FAIL;
        std::vector<const void*> trace;
        {
            const glfault::Faults faults(plan);
            result = hostcall::callRecord(ffgl::FF_PROCESS_OPENGL, &record, instance);
            trace = glfault::plan.trace;
        }
        checker.check("FF_PROCESS_OPENGL", violations);
        return {result, trace};
    }

    testgl::RenderTarget target;
    testgl::GreyInput input;
    host::ContextStateChecker checker;
    void* instance = nullptr;
};

// An exception can leave onRender between any two of its GL calls (an
// allocation for a new names text, the uniform cache, a longer glyph mesh):
// whichever, the host gets FF_FAIL and its context as it handed it over.
TEST_F(FailedFrame, ExceptionAnywhereInAFrameRestoresTheContext)
{
    hostcall::setFloat(instance, 28, 0.5f);   // "Mix": all three passes
    std::vector<host::StateViolation> violations;
    ASSERT_EQ(frame(glfault::Plan(), violations).first, ffgl::FF_SUCCESS);   // the font is loaded
    const auto [result, trace] = frame(glfault::Plan(), violations);
    ASSERT_EQ(result, ffgl::FF_SUCCESS);
    ASSERT_TRUE(violations.empty());
    // The effect's own work ends where the draw state's reset begins, with its
    // glBlendEquation; the reset itself has no code that could throw.
    const auto reset = std::find(trace.rbegin(), trace.rend(), static_cast<const void*>(&glBlendEquation));
    ASSERT_NE(reset, trace.rend());
    const int calls = static_cast<int>(trace.rend() - reset) - 1;
    ASSERT_GT(calls, 10);
    for (int failing = 1; failing <= calls; ++failing) {
        glfault::Plan plan;
        plan.throwAtCall = failing;
        EXPECT_EQ(frame(plan, violations).first, ffgl::FF_FAIL) << "exception before GL call " << failing;
        for (const host::StateViolation& violation : violations)
            ADD_FAILURE() << "exception before GL call " << failing << ": " << host::describeViolation(violation);
        violations.clear();
    }
    EXPECT_EQ(frame(glfault::Plan(), violations).first, ffgl::FF_SUCCESS);
    EXPECT_TRUE(violations.empty());
}

} // namespace
