// The real module under a hostile host: many instances and GL restarts, a new
// font or a new names text on every frame, non-finite and out-of-range values
// on every control, extreme viewports, broken input records and frames sent
// to instances that do not exist. After every call the context must be back
// in the host's state; after de-instantiation none of the instance's GL
// objects may be left.
#include "stress_support.h"
#include "tests/stress/gl_object_census.h"
#include "tests/stress/raw_host.h"

#include "host/plugin_host.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A fixed frame step makes two runs of the same frames give the same pictures.
const bool fixedStep = [] {
    setenv("FXQOR_FIXED_DT", "0.025", 1);
    return true;
}();

constexpr int outputWidth = 64;
constexpr int outputHeight = 32;

void reportViolations(const std::vector<host::StateViolation>& violations)
{
    for (const host::StateViolation& violation : violations)
        ADD_FAILURE() << host::describeViolation(violation);
}

bool samePixels(const host::Image& a, const host::Image& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

class LifecycleStress : public testgl::GlTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixedStep);
        testgl::GlTest::SetUp();
    }

    /// Loads the module into a strict host with an output of the given size and instantiates it.
    void start(host::PluginHost& host, int width = outputWidth, int height = outputHeight)
    {
        std::string error;
        ASSERT_TRUE(host.load(LETTORA_MODULE_PATH, error)) << error;
        ASSERT_TRUE(host.attachGl(width, height, error)) << error;
        host.setInput(stress::testPicture(48, 24));
        ASSERT_TRUE(host.instantiate(error)) << error;
    }

    static void set(host::PluginHost& host, const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_TRUE(host.setParameterByName(name, value, error)) << error;
    }

    static void frame(host::PluginHost& host)
    {
        std::string error;
        ASSERT_TRUE(host.processFrame(error)) << error;
    }

    static host::Image frameImage(host::PluginHost& host)
    {
        frame(host);
        host::Image image;
        host.readOutput(image);
        return image;
    }

    static uint32_t indexOf(const host::PluginHost& host, const std::string& name)
    {
        for (const host::ParameterInfo& parameter : host.metadata().parameters)
            if (parameter.name == name)
                return parameter.index;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }

    /// Unloads and reports every contract violation the host saw.
    static void finish(host::PluginHost& host)
    {
        reportViolations(host.violations());
        host.unload();
    }
};

// Two instances in one process, each with its own font and look, drawn in
// turns: each one's pictures are exactly those it draws on its own, so no
// state leaks from one instance into the other.
TEST_F(LifecycleStress, TwoInstancesWithDifferentFontsDrawAsTheyDoAlone)
{
    auto configure = [this](host::PluginHost& host, const char* font, const char* look) {
        set(host, "Font", font);
        set(host, "Look", look);
        set(host, "Change", "Every Beat");
        set(host, "Transition", "Glitch");
    };
    constexpr int frames = 24;
    std::vector<host::Image> alone;
    {
        host::PluginHost solo;
        start(solo);
        configure(solo, "Six Caps", "Gold Stage");
        for (int i = 0; i < frames; ++i)
            alone.push_back(frameImage(solo));
        finish(solo);
    }
    // Both hosts share the one context: each gets its framebuffer and viewport
    // back before it calls the plug-in, as a host application does per output.
    auto handOver = [](host::PluginHost& host, int width, int height) {
        host::Image ignored;
        host.readOutput(ignored);   // binds the host's framebuffer
        glViewport(0, 0, width, height);
    };
    host::PluginHost first;
    host::PluginHost second;
    start(first);
    start(second, outputWidth * 2, outputHeight);
    handOver(first, outputWidth, outputHeight);
    configure(first, "Six Caps", "Gold Stage");
    handOver(second, outputWidth * 2, outputHeight);
    configure(second, "Monoton Neon", "Neon Outline");
    set(second, "Names", "ÉTÉ | ŁÓDŹ | HỒ");
    for (int i = 0; i < frames; ++i) {
        frameImage(second);
        EXPECT_TRUE(samePixels(frameImage(first), alone[i])) << "frame " << i;
    }
    handOver(second, outputWidth * 2, outputHeight);
    finish(second);
    handOver(first, outputWidth, outputHeight);
    finish(first);
}

// Instantiate, draw, de-instantiate, many times over: every object an
// instance creates is gone after it, and the context holds exactly what it
// held before the first instance.
TEST_F(LifecycleStress, EveryCycleReleasesEveryObjectItCreated)
{
    host::PluginHost host;
    std::string error;
    ASSERT_TRUE(host.load(LETTORA_MODULE_PATH, error)) << error;
    ASSERT_TRUE(host.attachGl(outputWidth, outputHeight, error)) << error;
    host.setInput(stress::testPicture(48, 24));
    const stress::GlObjectCensus before = stress::GlObjectCensus::take();
    for (int cycle = 0; cycle < stress::workload.cycles; ++cycle) {
        ASSERT_TRUE(host.instantiate(error)) << error;
        set(host, "Font", std::to_string(cycle % 12));
        set(host, "Look", std::to_string(cycle % 10));
        set(host, "Mix", cycle % 2 == 0 ? "0.5" : "1");
        for (int i = 0; i < 3; ++i)
            frame(host);
        const stress::GlObjectCensus during = stress::GlObjectCensus::take();
        const std::vector<stress::GlObject> created = during.addedSince(before);
        ASSERT_FALSE(created.empty()) << "the census saw no object of the instance";
        ASSERT_LT(during.highestName(), stress::GlObjectCensus::limit / 2) << "names beyond the census";
        host.deinstantiate();
        const stress::GlObjectCensus after = stress::GlObjectCensus::take();
        ASSERT_EQ(stress::describe(after.stillLive(created)), "") << "cycle " << cycle;
        ASSERT_EQ(stress::describe(after.addedSince(before)), "") << "cycle " << cycle;
    }
    finish(host);
}

// A new font on every frame, including values outside the list: the atlas
// textures do not pile up, and the context stays clean.
TEST_F(LifecycleStress, FontChangedOnEveryFrame)
{
    host::PluginHost host;
    start(host);
    set(host, "Change", "Every Beat");
    const uint32_t font = indexOf(host, "Font");
    std::string error;
    size_t texturesAfterFirstRound = 0;
    for (int i = 0; i < stress::workload.fontFrames; ++i) {
        const float value = i % 25 == 24 ? (i % 2 == 0 ? 40.0f : -3.0f) : static_cast<float>(i % 12) + 0.3f;
        ASSERT_TRUE(host.setParameter(font, value, error)) << error;
        frame(host);
        if (i == 12)
            texturesAfterFirstRound = stress::GlObjectCensus::take().count(stress::GlKind::Texture);
    }
    EXPECT_EQ(stress::GlObjectCensus::take().count(stress::GlKind::Texture), texturesAfterFirstRound);
    finish(host);
}

// A new names text on every frame: random UTF-8 of up to 5000 bytes with
// broken bytes, marks and separators. The plug-in keeps the first 4096 bytes
// and draws every frame.
TEST_F(LifecycleStress, NamesChangedOnEveryFrameWithRandomText)
{
    host::PluginHost host;
    start(host);
    set(host, "Change", "Every Beat");
    set(host, "Order", "Random");
    const uint32_t names = indexOf(host, "Names");
    std::mt19937 random(20240611);
    std::string error;
    for (int i = 0; i < stress::workload.nameFrames; ++i) {
        const std::string text = stress::randomNamesText(random, 5000);
        ASSERT_TRUE(host.setTextParameter(names, text, error)) << error;
        ASSERT_EQ(host.parameterText(names), text.substr(0, 4096)) << "frame " << i;
        set(host, "Uppercase", i % 7 == 0 ? "off" : "on");
        frame(host);
    }
    finish(host);
}

// NaN, infinities and values far outside every range on every control: the
// non-finite ones are refused and change nothing, the others are clamped, and
// every frame after each write is drawn.
TEST_F(LifecycleStress, NonFiniteAndOutOfRangeValuesOnEveryControl)
{
    host::PluginHost host;
    start(host);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float refused[] = {nan, -nan, infinity, -infinity};
    const float clamped[] = {-1e30f, -std::numeric_limits<float>::max(), -1.0f, -0.0f,
                             std::numeric_limits<float>::denorm_min(), 0.5f, 1.5f, 11.49f, 1e30f,
                             std::numeric_limits<float>::max()};
    std::string error;
    for (const host::ParameterInfo& parameter : host.metadata().parameters) {
        if (parameter.type == 100 || parameter.type == 14)
            continue;   // text controls take a pointer; float bits there would be a wild address
        for (float value : refused) {
            const float before = host.parameterValue(parameter.index);
            EXPECT_FALSE(host.setParameter(parameter.index, value, error)) << parameter.name << " took " << value;
            EXPECT_EQ(host.parameterValue(parameter.index), before) << parameter.name;
            frame(host);
        }
        for (float value : clamped) {
            ASSERT_TRUE(host.setParameter(parameter.index, value, error)) << error;
            EXPECT_EQ(host.parameterValue(parameter.index), stress::expectedStoredValue(parameter, value))
                << parameter.name << " written " << value;
            EXPECT_FALSE(host.parameterDisplay(parameter.index).empty() && parameter.type != 11)
                << parameter.name;
            frame(host);
        }
        std::string display = host.parameterDisplay(parameter.index);
        EXPECT_LT(display.size(), 64u) << parameter.name;
    }
    // Beat information of every kind, too.
    for (float bpm : {nan, infinity, -infinity, 0.0f, 1e30f, -5.0f, 999.9f})
        for (float phase : {nan, infinity, -infinity, -1e30f, 1e30f, 0.25f}) {
            EXPECT_TRUE(host.sendBeat(bpm, phase));
            EXPECT_TRUE(host.sendTime(static_cast<double>(phase)));
            frame(host);
        }
    finish(host);
}

// The smallest and the largest output a host may hand over.
TEST_F(LifecycleStress, OnePixelAndLargestViewports)
{
    for (int side : {1, 8192}) {
        host::PluginHost host;
        start(host, side, side);
        set(host, "Mix", "0.5");
        const int frames = side == 1 ? 50 : 1;
        for (int i = 0; i < frames; ++i)
            frame(host);
        finish(host);
    }
}

class RawLifecycle : public LifecycleStress {
protected:
    void SetUp() override
    {
        LifecycleStress::SetUp();
        std::string error;
        ASSERT_TRUE(raw.open(LETTORA_MODULE_PATH, outputWidth, outputHeight, error)) << error;
        glGenTextures(1, &picture);
        glBindTexture(GL_TEXTURE_2D, picture);
        const host::Image image = stress::testPicture(pictureWidth, pictureHeight);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictureWidth, pictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        input = {pictureWidth, pictureHeight, pictureWidth, pictureHeight, picture};
    }

    void TearDown() override
    {
        reportViolations(raw.violations);
        glDeleteTextures(1, &picture);
        raw.close();
        LifecycleStress::TearDown();
    }

    host::Image output() const
    {
        host::Image image;
        raw.output.read(image);
        return image;
    }

    static constexpr uint32_t pictureWidth = 32;
    static constexpr uint32_t pictureHeight = 16;
    stress::RawHost raw;
    GLuint picture = 0;
    ffgl::FFGLTextureStruct input{};
};

// A viewport of size 0, given at instantiation or by a resize: the frame is
// drawn at the input's size, into the bottom-left corner of the host's
// framebuffer, and nothing outside it is touched.
TEST_F(RawLifecycle, ZeroViewportDrawsAtTheInputSize)
{
    for (bool byResize : {false, true}) {
        void* instance = raw.instantiate(byResize ? outputWidth : 0, byResize ? outputHeight : 0);
        ASSERT_NE(instance, nullptr);
        if (byResize) {
            const ffgl::FFGLViewportStruct empty{0, 0, 0, 0};
            EXPECT_EQ(raw.call(ffgl::FF_RESIZE, stress::RawHost::pointer(&empty), instance).UIntValue,
                      ffgl::FF_SUCCESS);
        }
        raw.clearOutput(1.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_EQ(raw.process(instance, &input), ffgl::FF_SUCCESS);
        const host::Image image = output();
        int touchedOutside = 0;
        int untouchedInside = 0;
        for (int y = 0; y < outputHeight; ++y)
            for (int x = 0; x < outputWidth; ++x) {
                const uint8_t* p = image.pixel(x, outputHeight - 1 - y);
                const bool marker = p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] == 255;
                const bool inside = x < static_cast<int>(pictureWidth) && y < static_cast<int>(pictureHeight);
                touchedOutside += !inside && !marker;
                untouchedInside += inside && marker;
            }
        EXPECT_EQ(touchedOutside, 0) << (byResize ? "after FF_RESIZE" : "at instantiation");
        EXPECT_EQ(untouchedInside, 0) << (byResize ? "after FF_RESIZE" : "at instantiation");
        EXPECT_EQ(raw.deinstantiate(instance), ffgl::FF_SUCCESS);
    }
}

// An input texture whose hardware size is 0 is read whole, exactly like one
// whose hardware size is its image size: two instances in lockstep draw the
// same pictures.
TEST_F(RawLifecycle, HardwareSizeZeroReadsTheWholeTexture)
{
    stress::RawHost other;
    std::string error;
    ASSERT_TRUE(other.open(LETTORA_MODULE_PATH, outputWidth, outputHeight, error)) << error;
    void* exact = raw.instantiate(outputWidth, outputHeight);
    void* unsized = other.instantiate(outputWidth, outputHeight);
    ASSERT_NE(exact, nullptr);
    ASSERT_NE(unsized, nullptr);
    ffgl::FFGLTextureStruct zeroHardware = {pictureWidth, pictureHeight, 0, 0, picture};
    for (void* instance : {exact, unsized}) {
        stress::RawHost& host = instance == exact ? raw : other;
        EXPECT_EQ(host.setFloat(instance, 7, 2.0f), ffgl::FF_SUCCESS);   // "Camera In Text"
        EXPECT_EQ(host.setFloat(instance, 28, 0.4f), ffgl::FF_SUCCESS);  // mix with the input
    }
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(raw.process(exact, &input), ffgl::FF_SUCCESS);
        ASSERT_EQ(other.process(unsized, &zeroHardware), ffgl::FF_SUCCESS);
        host::Image fromUnsized;
        other.output.read(fromUnsized);
        EXPECT_TRUE(samePixels(output(), fromUnsized)) << "frame " << i;
    }
    EXPECT_EQ(raw.deinstantiate(exact), ffgl::FF_SUCCESS);
    EXPECT_EQ(other.deinstantiate(unsized), ffgl::FF_SUCCESS);
    reportViolations(other.violations);
    other.close();
}

// Frames the plug-in must refuse without drawing anything: a zero texture
// handle, a zero image size, no inputs, no array, a null entry, a null record.
TEST_F(RawLifecycle, BrokenInputRecordsAreRefusedAndDrawNothing)
{
    void* instance = raw.instantiate(outputWidth, outputHeight);
    ASSERT_NE(instance, nullptr);
    struct Case {
        const char* what;
        ffgl::FFGLTextureStruct texture;
    };
    const Case cases[] = {
        {"zero handle", {pictureWidth, pictureHeight, pictureWidth, pictureHeight, 0}},
        {"zero width", {0, pictureHeight, pictureWidth, pictureHeight, picture}},
        {"zero height", {pictureWidth, 0, pictureWidth, pictureHeight, picture}},
    };
    raw.clearOutput(1.0f, 0.0f, 1.0f, 1.0f);
    const host::Image cleared = output();
    for (Case c : cases)
        EXPECT_EQ(raw.process(instance, &c.texture), ffgl::FF_FAIL) << c.what;
    EXPECT_EQ(raw.process(instance, nullptr), ffgl::FF_FAIL) << "null entry";
    ffgl::FFGLTextureStruct* inputs[1] = {&input};
    ffgl::ProcessOpenGLStruct noInputs{0, inputs, raw.output.framebuffer};
    EXPECT_EQ(raw.process(instance, noInputs), ffgl::FF_FAIL) << "no inputs";
    ffgl::ProcessOpenGLStruct noArray{1, nullptr, raw.output.framebuffer};
    EXPECT_EQ(raw.process(instance, noArray), ffgl::FF_FAIL) << "no array";
    EXPECT_EQ(raw.call(ffgl::FF_PROCESS_OPENGL, stress::RawHost::pointer(nullptr), instance).UIntValue, ffgl::FF_FAIL)
        << "null record";
    EXPECT_TRUE(samePixels(output(), cleared)) << "a refused frame drew";
    EXPECT_EQ(raw.process(instance, &input), ffgl::FF_SUCCESS);
    EXPECT_EQ(raw.deinstantiate(instance), ffgl::FF_SUCCESS);
}

// FF_PROCESS_OPENGL before any FF_INSTANTIATE_GL and after FF_DEINSTANTIATE_GL
// (the host keeps using its old pointer) fails and draws nothing; so does a
// second de-instantiation.
TEST_F(RawLifecycle, FramesWithoutALiveInstanceAreRefused)
{
    raw.clearOutput(1.0f, 0.0f, 1.0f, 1.0f);
    const host::Image cleared = output();
    EXPECT_EQ(raw.process(nullptr, &input), ffgl::FF_FAIL) << "before instantiation";
    int notAnInstance = 0;
    EXPECT_EQ(raw.process(&notAnInstance, &input), ffgl::FF_FAIL) << "a pointer that never was an instance";
    void* instance = raw.instantiate(outputWidth, outputHeight);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(raw.deinstantiate(instance), ffgl::FF_SUCCESS);
    EXPECT_EQ(raw.process(instance, &input), ffgl::FF_FAIL) << "after de-instantiation";
    EXPECT_EQ(raw.setFloat(instance, 28, 0.5f), ffgl::FF_FAIL) << "a parameter after de-instantiation";
    EXPECT_EQ(raw.deinstantiate(instance), ffgl::FF_FAIL) << "a second de-instantiation";
    EXPECT_TRUE(samePixels(output(), cleared)) << "a refused frame drew";
}

} // namespace
