// A context that lacks a single entry point, even one the effect never calls,
// must make instantiation fail, and the outcome of that one load attempt is
// kept for the rest of the process. Runs in a process of its own.
#include "gl/gl_loader.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/host_calls.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void* withoutGetStringi(const char* name)
{
    if (std::strcmp(name, "glGetStringi") == 0)
        return nullptr;
    return gl::systemGlPlatform().contextProcAddress(name);
}

void* noLibrary()
{
    return nullptr;
}

const gl::GlPlatform lackingPlatform = {withoutGetStringi, noLibrary, gl::systemGlPlatform().librarySymbol};

TEST(GlLoadFailure, MissingEntryPointFailsEveryInstantiation)
{
    host::GlContext context;
    std::string error;
    ASSERT_TRUE(context.create(error)) << error;
    gl::GlResolver lacking(lackingPlatform);
    gl::setGlResolverForTesting(&lacking);
    EXPECT_EQ(hostcall::instantiate(64, 64), nullptr);
    // The platform is whole again, but the process's one load attempt has failed.
    gl::setGlResolverForTesting(nullptr);
    EXPECT_EQ(hostcall::instantiate(64, 64), nullptr);
    context.release();
}

} // namespace
