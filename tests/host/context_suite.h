#pragma once
// A test suite with a GL context of its own, made current before each test.
// The context lives from the suite's first test to its last, so the host's
// tests never depend on what another suite left current.

#include "gl/gl_loader.h"
#include "host/gl_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hosttest {

class ContextSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        context = std::make_unique<host::GlContext>();
        contextError.clear();
        if (context->create(contextError) && gl::loadGlFunctions() != 0)
            contextError = "GL entry points did not load";
    }

    static void TearDownTestSuite() { context.reset(); }

    /// Makes the suite's context current; fails the test when there is none.
    void SetUp() override
    {
        ASSERT_TRUE(context->valid()) << contextError;
        context->makeCurrent();
    }

    inline static std::unique_ptr<host::GlContext> context;   ///< the suite's context
    inline static std::string contextError;                   ///< why it could not be made
};

} // namespace hosttest
