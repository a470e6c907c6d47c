// Diagnostic messages: standard error gets them as written, the connected
// sink gets them line by line without line feeds, carriage returns or blank
// lines; with no sink, standard error alone.
#include "gl/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> received;

void collect(const char* line)
{
    received.emplace_back(line);
}

/// Connects the collecting sink for one test and disconnects it afterwards.
class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        gl::setDiagnosticSink(collect);
    }
    void TearDown() override { gl::setDiagnosticSink(nullptr); }
};

struct SplitCase {
    const char* what;
    std::string message;
    std::vector<std::string> lines;
};

TEST_F(Diagnostics, StandardErrorGetsTheMessageAndTheSinkItsLines)
{
    const SplitCase cases[] = {
        {"one line", "[QorFX] one\n", {"[QorFX] one"}},
        {"no final line feed", "[QorFX] one", {"[QorFX] one"}},
        {"a driver log ending in its own line feed", "[QorFX] shader nc_out failed:\n0:1(1): error: x\n\n",
         {"[QorFX] shader nc_out failed:", "0:1(1): error: x"}},
        {"carriage returns of a Windows driver", "[QorFX] link ? failed:\r\nERROR: a\r\nERROR: b\r\n\n",
         {"[QorFX] link ? failed:", "ERROR: a", "ERROR: b"}},
        {"blank lines inside", "a\n\n\nb\n", {"a", "b"}},
        {"a lone carriage return is a blank line", "a\n\r\nb", {"a", "b"}},
        {"empty", "", {}},
    };
    for (const SplitCase& c : cases) {
        received.clear();
        testing::internal::CaptureStderr();
        gl::reportDiagnostic(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        EXPECT_EQ(received, c.lines) << c.what;
    }
}

TEST_F(Diagnostics, WithoutASinkOnlyStandardErrorGetsTheMessage)
{
    gl::setDiagnosticSink(nullptr);
    EXPECT_EQ(gl::diagnosticSink(), nullptr);
    testing::internal::CaptureStderr();
    gl::reportDiagnostic("[QorFX] alone\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[QorFX] alone\n");
    EXPECT_TRUE(received.empty());
    gl::setDiagnosticSink(collect);
    EXPECT_EQ(gl::diagnosticSink(), &collect);
}

} // namespace
