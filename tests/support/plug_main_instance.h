#pragma once
// One effect instance driven through plugMain in this process, on a real GL
// context: the host's log function set, a target of its own to draw into over
// a grey input, and the instance removed again at the end. What the in-process
// effect tests share.

#include "effect/lettora.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"
#include "tests/support/host_calls.h"
#include "tests/support/log_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testeffect {

class PlugMainInstanceTest : public testgl::GlTest {
protected:
    /// Starts the instance on an output of `width` × `height`, the host's log lines going to `log`.
    void startInstance(uint32_t width, uint32_t height, ffgl::LogFn log = testlog::collect)
    {
        testgl::GlTest::SetUp();
        testlog::clear();
        SetLogCallback(log);
        instance = hostcall::instantiate(width, height);
        ASSERT_NE(instance, nullptr);
        ASSERT_TRUE(target.create(int(width), int(height)));
        input.create();
    }

    void TearDown() override
    {
        if (instance != nullptr) {
            EXPECT_EQ(hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, instance), ffgl::FF_SUCCESS);
        }
        input.release();
        target.release();
        SetLogCallback(nullptr);
        testgl::GlTest::TearDown();
    }

    const lettora::Lettora& effect() const
    {
        return *static_cast<const lettora::Lettora*>(static_cast<ffgl::CFFGLPlugin*>(instance));
    }

    /// Renders one frame and returns its pixels, rows bottom first.
    std::vector<testgl::Rgba8> framePixels()
    {
        ffgl::ProcessOpenGLStruct process = input.frame(target.framebuffer);
        target.bind();
        EXPECT_EQ(hostcall::callRecord(ffgl::FF_PROCESS_OPENGL, &process, instance), ffgl::FF_SUCCESS);
        return target.readPixels();
    }

    /// The same as the pixels' bytes.
    std::string frame()
    {
        const std::vector<testgl::Rgba8> pixels = framePixels();
        return std::string(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(testgl::Rgba8));
    }

    void* instance = nullptr;       ///< the effect instance
    testgl::RenderTarget target;    ///< what frames draw into
    testgl::GreyInput input;        ///< the input picture
};

} // namespace testeffect
