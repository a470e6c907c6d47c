// The module's real failure lines in the host's log. Mesa is told to announce
// GLSL 4.00 only, so the effect's "#version 410 core" programs do not build on
// this context: instantiation fails and says why. Both the module linked into
// this process (through plugMain) and the built module in the strict headless
// host must hand the host's log function exactly the lines they write to
// standard error. The overrides must be in place before the first context
// exists, so this test has a process of its own.
#include "gl/gl_loader.h"
#include "host/gl_context.h"
#include "host/plugin_host.h"
#include "tests/support/host_calls.h"
#include "tests/support/log_collector.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::regex heading(R"(\[QorFX\] (shader|link) nc_(out|out_batched|text|mix) failed:)");

class ModuleLog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("MESA_GL_VERSION_OVERRIDE", "4.5", 1);
        setenv("MESA_GLSL_VERSION_OVERRIDE", "400", 1);
        context = std::make_unique<host::GlContext>();
        if (!context->create(contextError))
            return;
        if (gl::loadGlFunctions() != 0)
            contextError = "GL entry points did not load";
    }
    static void TearDownTestSuite() { context.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(contextError.empty()) << contextError;
        context->makeCurrent();
        testlog::clear();
    }

    static std::unique_ptr<host::GlContext> context;
    static std::string contextError;
};

std::unique_ptr<host::GlContext> ModuleLog::context;
std::string ModuleLog::contextError;

TEST_F(ModuleLog, AFailedInstantiationWritesItsLinesToTheHostsLogFunction)
{
    SetLogCallback(testlog::collect);
    testing::internal::CaptureStderr();
    void* instance = hostcall::instantiate(64, 36);
    const std::string printed = testing::internal::GetCapturedStderr();
    SetLogCallback(nullptr);
    if (instance != nullptr) {
        hostcall::callValue(ffgl::FF_DEINSTANTIATE_GL, 0, instance);
        GTEST_SKIP() << "this driver builds the shaders even when it announces GLSL 4.00";
    }
    const std::vector<std::string> lines = testtext::nonEmptyLines(printed);
    ASSERT_GE(lines.size(), 2u) << printed;
    EXPECT_TRUE(std::regex_match(lines[0], heading)) << lines[0];
    EXPECT_EQ(testlog::received(), lines);
}

TEST_F(ModuleLog, TheStrictHostReceivesAndPrintsTheBuiltModulesLines)
{
    host::PluginHost plugin;
    std::string error;
    ASSERT_TRUE(plugin.attachGl(64, 36, error)) << error;
    ASSERT_TRUE(plugin.load(LETTORA_MODULE_PATH, error)) << error;
    host::clearPluginLogLines();
    testing::internal::CaptureStderr();
    const bool instantiated = plugin.instantiate(error);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::vector<std::string> logged = host::pluginLogLines();
    plugin.unload();
    if (instantiated)
        GTEST_SKIP() << "this driver builds the shaders even when it announces GLSL 4.00";
    // Standard error holds the module's own lines and the host's echo of each line it received.
    std::vector<std::string> moduleLines;
    std::vector<std::string> echoed;
    const std::string echo = "[plug-in log] ";
    for (const std::string& line : testtext::nonEmptyLines(printed)) {
        if (line.rfind(echo, 0) == 0)
            echoed.push_back(line.substr(echo.size()));
        else
            moduleLines.push_back(line);
    }
    ASSERT_GE(moduleLines.size(), 2u) << printed;
    EXPECT_TRUE(std::regex_match(moduleLines[0], heading)) << moduleLines[0];
    EXPECT_EQ(logged, moduleLines);
    EXPECT_EQ(echoed, moduleLines);
    // Failing, the module still hands the context back clean.
    for (const host::StateViolation& violation : plugin.violations())
        ADD_FAILURE() << host::describeViolation(violation);
}

} // namespace
