// loadGlFunctions' load state: a failed load is retried by the next call, a
// successful one is final. Runs in a process of its own because the state
// cannot be reset once a load has succeeded.
#include "gl/gl_api.h"
#include "gl/gl_loader.h"
#include "host/gl_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

void* contextWithoutGetStringi(const char* name)
{
    if (std::strcmp(name, "glGetStringi") == 0)
        return nullptr;
    return gl::systemGlPlatform().contextProcAddress(name);
}

void* librarySymbolWithoutGetStringi(void* library, const char* name)
{
    if (std::strcmp(name, "glGetStringi") == 0)
        return nullptr;
    return gl::systemGlPlatform().librarySymbol(library, name);
}

TEST(GlLoadState, FailedLoadIsRetriedAndSuccessIsFinal)
{
    host::GlContext context;
    std::string error;
    ASSERT_TRUE(context.create(error)) << error;

    const gl::GlPlatform lacking = {contextWithoutGetStringi, gl::systemGlPlatform().openSystemLibrary,
                                    librarySymbolWithoutGetStringi};
    gl::GlResolver lackingResolver(lacking);
    gl::setGlResolverForTesting(&lackingResolver);
    EXPECT_EQ(gl::loadGlFunctions(), 1);
    EXPECT_EQ(glGetStringi, nullptr);
    EXPECT_NE(glUseProgram, nullptr);

    // Still failed: the next call resolves the whole table again.
    gl::setGlResolverForTesting(nullptr);
    EXPECT_EQ(gl::loadGlFunctions(), 0);
    EXPECT_NE(glGetStringi, nullptr);

    // Loaded: a later call touches nothing, whatever the resolver would say.
    gl::setGlResolverForTesting(&lackingResolver);
    EXPECT_EQ(gl::loadGlFunctions(), 0);
    EXPECT_NE(glGetStringi, nullptr);
    gl::setGlResolverForTesting(nullptr);
    context.release();
}

} // namespace
