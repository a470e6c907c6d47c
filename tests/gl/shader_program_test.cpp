// ShaderProgram on a real context: include expansion, failure reports on
// stderr and to the diagnostic sink, the uniform cache, and what the full-screen shader draws.
#include "gl/diagnostics.h"
#include "gl/draw_state.h"
#include "gl/glsl_snippets.h"
#include "gl/shader_program.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using gl::ShaderProgram;

// ---- include expansion (no GL needed) ----

struct IncludeCase {
    const char* what;
    // Selects which of the two expansion functions the row runs, so one table covers both.
    std::string (*expand)(const std::string&);
    std::string source;
    std::string expected;
};

// The rows show that only the characters of the marker are replaced. Whatever follows on its line
// stays behind the snippet: " // helpers" is kept, and "//#include commonX" leaves an "X". A
// second marker remains in the source, where GLSL reads it as an ordinary comment.
TEST(ShaderIncludes, MarkerIsReplacedAtItsFirstOccurrenceOnly)
{
    // Held as std::string so that the + in the expected texts joins strings.
    const std::string common = gl::commonGlslSnippet;
    const std::string msdf = gl::msdfGlslSnippet;
    const IncludeCase cases[] = {
        {"no marker", ShaderProgram::expandCommonInclude, "#version 410 core\nvoid main() {}\n",
         "#version 410 core\nvoid main() {}\n"},
        {"marker with the rest of its line", ShaderProgram::expandCommonInclude,
         "#version 410 core\n//#include common // helpers\nvoid main() {}\n",
         "#version 410 core\n" + common + " // helpers\nvoid main() {}\n"},
        {"marker twice", ShaderProgram::expandCommonInclude, "a\n//#include common\nb\n//#include common\n",
         "a\n" + common + "\nb\n//#include common\n"},
        {"marker glued to text", ShaderProgram::expandCommonInclude, "//#include commonX", common + "X"},
        {"msdf marker", ShaderProgram::expandMsdfInclude, "x //#include msdf\ny\n", "x " + msdf + "\ny\n"},
        {"msdf expansion ignores the common marker", ShaderProgram::expandMsdfInclude,
         "//#include common\n", "//#include common\n"},
        {"common expansion ignores the msdf marker", ShaderProgram::expandCommonInclude, "//#include msdf\n",
         "//#include msdf\n"},
        {"empty source", ShaderProgram::expandCommonInclude, "", ""},
    };
    for (const IncludeCase& c : cases)
        EXPECT_EQ(c.expand(c.source), c.expected) << c.what;
}

// ---- GL counting wrappers ----

int uniformQueries = 0;
// Keeps the loaded entry point while the counting wrapper stands in for it. It is null until SetUp
// has stored a pointer, and TearDown reads that as nothing to put back.
PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;

// Counts the queries that reach GL, which lets a test tell a cached location from a fresh one.
// APIENTRY has to match the calling convention of the pointer type, or the assignment in SetUp
// would not compile on platforms where it matters.
GLint APIENTRY countingGetUniformLocation(GLuint program, const GLchar* name)
{
    ++uniformQueries;
    return realGetUniformLocation(program, name);
}

// Shader objects created and not yet passed to glDeleteShader. If it is empty after a build, the
// build has deleted what it created.
std::set<GLuint> liveShaders;
PFNGLCREATESHADERPROC realCreateShader = nullptr;
PFNGLDELETESHADERPROC realDeleteShader = nullptr;

GLuint APIENTRY trackingCreateShader(GLenum stage)
{
    const GLuint shader = realCreateShader(stage);
    liveShaders.insert(shader);
    return shader;
}

void APIENTRY trackingDeleteShader(GLuint shader)
{
    // Erasing a name that is not in the set, such as 0, changes nothing.
    liveShaders.erase(shader);
    realDeleteShader(shader);
}

// Wraps glGetUniformLocation, glCreateShader and glDeleteShader for each test
// and puts the real pointers back afterwards.
class ShaderProgramTest : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the code would go on to save and replace pointers although the base set-up had failed.
        if (HasFatalFailure())
            return;
        // The real pointers must be saved before the wrappers are installed. In the reverse order
        // each wrapper would be stored as its own target and call itself without end.
        realGetUniformLocation = glGetUniformLocation;
        realCreateShader = glCreateShader;
        realDeleteShader = glDeleteShader;
        glGetUniformLocation = countingGetUniformLocation;
        glCreateShader = trackingCreateShader;
        glDeleteShader = trackingDeleteShader;
        // These counters are globals and outlive a test, unlike the fixture object, which gtest
        // creates anew each time.
        uniformQueries = 0;
        liveShaders.clear();
    }

    void TearDown() override
    {
        if (realGetUniformLocation != nullptr) {
            glGetUniformLocation = realGetUniformLocation;
            glCreateShader = realCreateShader;
            glDeleteShader = realDeleteShader;
        }
        // Released before the base TearDown, ahead of whatever that takes down. Some tests have
        // already called release() themselves, so it must tolerate a second call.
        program.release();
        testgl::GlTest::TearDown();
    }

    ShaderProgram program;
};

// Writes the coordinate into red and green, so each pixel shows where it was drawn. It also serves
// as the known good fragment shader in the failure tests.
const char* const uvFragment =
    "#version 410 core\n"
    "in vec2 vUV;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(vUV, 0.0, 1.0); }\n";

const char* const uniformFragment =
    "#version 410 core\n"
    "uniform vec3 uColor;\n"
    "uniform float uAlpha;\n"
    "uniform vec2 uShift;\n"
    "uniform int uMode;\n"
    "uniform float uUnused;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(uColor + vec3(uShift, float(uMode) * 0.25), uAlpha); }\n";

// Fails to compile in either stage, so the same text serves as a bad vertex and a bad fragment
// shader.
const char* const brokenSource = "#version 410 core\nvoid main() { this is not glsl; }\n";

// Declares a function it never defines: compiles, fails to link.
const char* const unlinkableFragment =
    "#version 410 core\n"
    "out vec4 fragColor;\n"
    "vec4 missingColour();\n"
    "void main() { fragColor = missingColour(); }\n";

// Draws the program's full-screen pass into a target of the given size.
void drawFullScreen(ShaderProgram& program, testgl::RenderTarget& target)
{
    gl::DrawState draw;
    // On failure this leaves only the helper; the calling test goes on to read its target.
    ASSERT_TRUE(draw.create());
    draw.begin(target.framebuffer);
    draw.bindOutput(0, 0, target.width, target.height);
    program.use();
    draw.drawFullScreen();
    draw.end();
    draw.release();
}

TEST_F(ShaderProgramTest, NullVertexSourceDrawsATriangleCoveringTheViewport)
{
    ASSERT_TRUE(program.create(uvFragment, "nc_uv", nullptr)) << program.log;
    EXPECT_NE(program.program, 0u);
    EXPECT_TRUE(program.log.empty());

    testgl::RenderTarget target;
    ASSERT_TRUE(target.create(40, 24));
    drawFullScreen(program, target);
    const std::vector<testgl::Rgba8> pixels = target.readPixels();
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const testgl::Rgba8 p = pixels[static_cast<size_t>(y * target.width + x)];
            // vUV is the pixel centre over the target size.
            const double u = (x + 0.5) / target.width * 255.0;
            // For the 40 by 24 target, pixel (0,0) expects 0.5 / 40 * 255 = 3.19 in red and 0.5 /
            // 24 * 255 = 5.31 in green. The tolerance of 1.01 allows one 8-bit step of rounding.
            const double v = (y + 0.5) / target.height * 255.0;
            // ASSERT stops at the first wrong pixel; EXPECT could report all 960.
            ASSERT_NEAR(p.r, u, 1.01) << x << "," << y;
            ASSERT_NEAR(p.g, v, 1.01) << x << "," << y;
            ASSERT_EQ(p.a, 255) << x << "," << y;
        }
    }
    target.release();
}

TEST_F(ShaderProgramTest, SnippetsCompileIntoOneFragmentShader)
{
    const char* const fragment =
        "#version 410 core\n"
        "//#include common\n"
        "//#include msdf\n"
        "in vec2 vUV;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = unpremul(vec4(msdfCoverage(vUV, 0.0) * luma(vec3(hash12(vUV))))); }\n";
    // Only the msdf marker is expanded here. The common one is left for create() to replace;
    // otherwise unpremul, luma, hash12 and median3 would be undefined. Its marker stands first
    // because GLSL needs median3 declared before the msdf code calls it.
    const std::string expanded = ShaderProgram::expandMsdfInclude(fragment);
    EXPECT_TRUE(program.create(expanded.c_str(), "nc_snippets", nullptr)) << program.log;
    // A location of 0 or more shows that uAtlas is active, meaning the msdf code really feeds the
    // output.
    EXPECT_GE(program.uniformLocation("uAtlas"), 0);
}

struct FailureCase {
    const char* what;
    const char* fragment;
    const char* vertex;
    // May be null, in which case the report shows "?" in its place.
    const char* name;
    const char* expectedPrefix;   // first line on stderr
};

std::vector<std::string> diagnosticLines;

void collectDiagnostic(const char* line)
{
    // Stores a copy of the text, so the collected lines do not depend on how long the caller keeps
    // its buffer.
    diagnosticLines.emplace_back(line);
}

TEST_F(ShaderProgramTest, FailedBuildReportsOneLineAndLeavesNoProgram)
{
    gl::setDiagnosticSink(collectDiagnostic);
    // Both compile stages share the heading "shader <name> failed"; only a link failure reads
    // differently. Each of the three failures runs with and without a name.
    const FailureCase cases[] = {
        {"vertex stage", uvFragment, brokenSource, "nc_out", "[QorFX] shader nc_out failed:\n"},
        {"vertex stage, no name", uvFragment, brokenSource, nullptr, "[QorFX] shader ? failed:\n"},
        {"fragment stage", brokenSource, nullptr, "nc_text", "[QorFX] shader nc_text failed:\n"},
        {"fragment stage, no name", brokenSource, nullptr, nullptr, "[QorFX] shader ? failed:\n"},
        {"link", unlinkableFragment, nullptr, "nc_mix", "[QorFX] link nc_mix failed:\n"},
        {"link, no name", unlinkableFragment, nullptr, nullptr, "[QorFX] link ? failed:\n"},
    };
    for (const FailureCase& c : cases) {
        // Start from a linked program: a failed build must also drop it.
        ASSERT_TRUE(program.create(uvFragment, "nc_uv", nullptr)) << program.log;

        diagnosticLines.clear();
        // Only the failing create() runs between the start and the end of the capture, so the text
        // compared below is its output alone.
        testing::internal::CaptureStderr();
        const bool built = program.create(c.fragment, c.name, c.vertex);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(built) << c.what;
        EXPECT_EQ(program.program, 0u) << c.what;
        EXPECT_FALSE(program.log.empty()) << c.what;
        // The report is the heading, the log and one more line feed. A log that already ends in a
        // line feed therefore leaves a blank line, which nonEmptyLines drops below.
        EXPECT_EQ(printed, c.expectedPrefix + program.log + "\n") << c.what;
        // The host's log gets the same report line by line: the heading, then the driver's lines.
        ASSERT_GE(diagnosticLines.size(), 2u) << c.what;
        // The sink receives lines without their line feed, so it is added back for the comparison.
        EXPECT_EQ(diagnosticLines[0] + "\n", c.expectedPrefix) << c.what;
        EXPECT_EQ(diagnosticLines, testtext::nonEmptyLines(printed)) << c.what;
        EXPECT_TRUE(liveShaders.empty()) << c.what << ": a shader object was left behind";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
    // The sink stays set across tests, so it is cleared to keep later reports out of
    // diagnosticLines.
    gl::setDiagnosticSink(nullptr);
}

TEST_F(ShaderProgramTest, SuccessfulBuildDeletesItsShadersAndClearsTheLog)
{
    // A failed build comes first so that the log holds text that the good build has to clear.
    testing::internal::CaptureStderr();
    ASSERT_FALSE(program.create(brokenSource, "nc_bad", nullptr));
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(program.log.empty());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(program.create(uvFragment, "nc_uv", nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(program.log.empty());
    EXPECT_TRUE(liveShaders.empty());
}

TEST_F(ShaderProgramTest, FragColorIsBoundToOutputZero)
{
    // Two outputs without locations: only the binding made before the link
    // decides which one lands on colour attachment 0.
    const char* const fragment =
        "#version 410 core\n"
        "out vec4 other;\n"
        "out vec4 fragColor;\n"
        "void main() { other = vec4(1.0, 0.0, 0.0, 1.0); fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    ASSERT_TRUE(program.create(fragment, "nc_two", nullptr)) << program.log;
    testgl::RenderTarget target;
    ASSERT_TRUE(target.create(4, 4));
    drawFullScreen(program, target);
    const testgl::Rgba8 p = target.pixel(1, 1);
    // If the other output had landed on attachment 0, this pixel would be red: 255, 0 instead of
    // 0, 255.
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
    target.release();
}

TEST_F(ShaderProgramTest, OutputWithAnotherNameStillLinks)
{
    const char* const fragment =
        "#version 410 core\n"
        "out vec4 colour;\n"
        "void main() { colour = vec4(1.0); }\n";
    // Binding fragColor before the link is no error in GL when the shader has no such output.
    EXPECT_TRUE(program.create(fragment, "nc_colour", nullptr)) << program.log;
}

TEST_F(ShaderProgramTest, UniformLocationsAreAskedOncePerNameAndProgram)
{
    ASSERT_TRUE(program.create(uniformFragment, "nc_uniforms", nullptr)) << program.log;
    const int32_t color = program.uniformLocation("uColor");
    EXPECT_GE(color, 0);
    EXPECT_EQ(program.uniformLocation("uColor"), color);
    // Declared but unused: the compiler drops it, and -1 is cached like any location.
    EXPECT_EQ(program.uniformLocation("uUnused"), -1);
    EXPECT_EQ(program.uniformLocation("uUnused"), -1);
    // glUniform calls act on the current program, so use() must come before the setters.
    program.use();
    program.setFloat("uUnused", 1.0f);
    program.setVec3("uColor", 0.0f, 0.0f, 0.0f);
    // The two names cost one query each. The repeated lookups and both setters are answered from
    // the cache.
    EXPECT_EQ(uniformQueries, 2);
    EXPECT_EQ(program.uniformCache.size(), 2u);
    EXPECT_EQ(program.uniformCache.at("uUnused"), -1);

    // A new build starts a new cache: locations are asked afresh.
    ASSERT_TRUE(program.create(uniformFragment, "nc_uniforms", nullptr));
    // Locations belong to one linked program, so entries from the earlier build must not survive,
    // even though the source is the same.
    EXPECT_TRUE(program.uniformCache.empty());
    EXPECT_GE(program.uniformLocation("uColor"), 0);
    EXPECT_EQ(uniformQueries, 3);

    program.release();
    EXPECT_EQ(program.program, 0u);
    EXPECT_TRUE(program.uniformCache.empty());
}

TEST_F(ShaderProgramTest, SettersReachTheShader)
{
    ASSERT_TRUE(program.create(uniformFragment, "nc_uniforms", nullptr)) << program.log;
    program.use();
    program.setVec3("uColor", 0.2f, 0.0f, 0.0f);
    program.setVec2("uShift", 0.2f, 0.6f);
    program.setInt("uMode", 2);
    program.setFloat("uAlpha", 0.8f);
    testgl::RenderTarget target;
    ASSERT_TRUE(target.create(4, 4));
    // drawFullScreen makes the program current again. The values set above survive that, because
    // GL keeps uniform values in the program object.
    drawFullScreen(program, target);
    const testgl::Rgba8 p = target.pixel(2, 2);
    // Red is 0.2 + 0.2 = 0.4, green 0 + 0.6 = 0.6, blue 0 + 2 * 0.25 = 0.5, so a setter that did
    // not take effect shifts its own channel.
    EXPECT_NEAR(p.r, 0.4 * 255, 1.01);
    EXPECT_NEAR(p.g, 0.6 * 255, 1.01);
    EXPECT_NEAR(p.b, 0.5 * 255, 1.01);
    EXPECT_NEAR(p.a, 0.8 * 255, 1.01);
    target.release();
}

TEST_F(ShaderProgramTest, AfterAFailedBuildUseClearsTheProgramAndSettersDoNothing)
{
    ShaderProgram other;
    ASSERT_TRUE(other.create(uniformFragment, "nc_other", nullptr));
    other.use();
    // A non-zero program is current first, so the 0 read later can only come from program.use().
    ASSERT_NE(testgl::getInt(GL_CURRENT_PROGRAM), 0);

    testing::internal::CaptureStderr();
    ASSERT_FALSE(program.create(brokenSource, "nc_bad", nullptr));
    testing::internal::GetCapturedStderr();
    program.use();
    EXPECT_EQ(testgl::getInt(GL_CURRENT_PROGRAM), 0);

    program.setInt("uMode", 1);
    program.setFloat("uAlpha", 1.0f);
    program.setVec2("uShift", 1.0f, 1.0f);
    program.setVec3("uColor", 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(uniformQueries, 0);
    // With no current program, a glUniform call is an invalid operation in GL, so the setters must
    // leave the call out to pass here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each of the four setters caches its name with -1, and the query count of 0 shows that GL was
    // not asked for it.
    EXPECT_EQ(program.uniformCache.size(), 4u);
    for (const auto& entry : program.uniformCache)
        EXPECT_EQ(entry.second, -1) << entry.first;
    // This local program is not covered by the fixture's TearDown, so the test releases it itself.
    other.release();
}

} // namespace
