// A context that lacks a single entry point, even one the effect never calls,
// must make instantiation fail with a line that names it, on standard error
// and in the host's log, and the outcome of that one load attempt is kept for
// the rest of the process. Runs in a process of its own.
#include "gl/gl_loader.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/host_calls.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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

std::mutex logMutex;
std::vector<std::string> received;

void FF_CALL collect(char* text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    received.emplace_back(text);
}

const gl::GlPlatform lackingPlatform = {withoutGetStringi, noLibrary, gl::systemGlPlatform().librarySymbol};

TEST(GlLoadFailure, MissingEntryPointFailsEveryInstantiation)
{
    host::GlContext context;
    std::string error;
    ASSERT_TRUE(context.create(error)) << error;
    gl::GlResolver lacking(lackingPlatform);
    gl::setGlResolverForTesting(&lacking);
    SetLogCallback(collect);
    testing::internal::CaptureStderr();
    EXPECT_EQ(hostcall::instantiate(64, 64), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = testtext::nonEmptyLines(printed);
    ASSERT_EQ(lines.size(), 1u) << printed;
    EXPECT_EQ(lines[0].rfind("[QorFX] OpenGL 4.1 function glGetStringi is missing", 0), 0u) << lines[0];
    {
        std::lock_guard<std::mutex> lock(logMutex);
        EXPECT_EQ(received, lines);
    }
    // The platform is whole again, but the process's one load attempt has
    // failed; the refusal was explained once and is not repeated.
    gl::setGlResolverForTesting(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(hostcall::instantiate(64, 64), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SetLogCallback(nullptr);
    context.release();
}

} // namespace
