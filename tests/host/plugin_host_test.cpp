// The headless host against a test plug-in: metadata as a host reads it,
// pixels through the host's framebuffer, and strict mode naming every item of
// the context-state contract that the plug-in breaks.

#include "gl/gl_loader.h"
#include "host/gl_context.h"
#include "context_suite.h"
#include "host/plugin_host.h"
#include "host/visibility_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Base of the tests in this file. Most call start() first, then change parameters with set() and
// draw with frame(); strict mode collects violations in `plugin` along the way, and the test reads
// them at the end.
class PluginHostTest : public hosttest::ContextSuite {
protected:
    // Also runs after tests that unloaded the plug-in themselves or never got one loaded, so
    // unload() has to accept both.
    void TearDown() override { plugin.unload(); }

    /// Loads the fault plug-in and instantiates it on a width x height output with a blank input.
    void start(int width = 32, int height = 16)
    {
        std::string error;
        // Attaches GL first, then loads the module, then instantiates. A failed ASSERT returns
        // from start() only, not from the test that called it.
        ASSERT_TRUE(plugin.attachGl(width, height, error)) << error;
        ASSERT_TRUE(plugin.load(FAULT_PLUGIN_PATH, error)) << error;
        ASSERT_TRUE(plugin.instantiate(error)) << error;
        plugin.setInput(host::Image::blank(width, height));
    }

    // Takes the value as text, so an option is set by its label ("Input") and a number by its
    // digits ("7"). The setting itself is a plug-in call that can add a violation.
    void set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_TRUE(plugin.setParameterByName(name, value, error)) << error;
    }

    host::Image frame()
    {
        std::string error;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns
        // void. After a failure the output is still read back and returned.
        EXPECT_TRUE(plugin.processFrame(error)) << error;
        host::Image image;
        plugin.readOutput(image);
        return image;
    }

    host::PluginHost plugin;
};


// Joins the violations one per line for failure messages, so a failed count also shows which items
// were reported.
std::string allViolations(const host::PluginHost& plugin)
{
    std::string text;
    for (const host::StateViolation& violation : plugin.violations())
        text += host::describeViolation(violation) + "\n";
    return text;
}

TEST_F(PluginHostTest, ReadsIdentityCapabilitiesAndParameterTable)
{
    start();
    const host::PluginMetadata& metadata = plugin.metadata();
    EXPECT_EQ(metadata.identity.uniqueId, "QFxT");
    EXPECT_EQ(metadata.identity.name, "Fault Fixture");
    EXPECT_EQ(metadata.identity.apiMajor, 2u);
    EXPECT_EQ(metadata.identity.apiMinor, 1u);
    EXPECT_EQ(host::pluginTypeName(metadata.identity.pluginType), "effect");
    EXPECT_EQ(metadata.identity.versionMajor, 1u);
    EXPECT_EQ(metadata.identity.versionMinor, 2u);
    EXPECT_EQ(metadata.identity.about, "Qor FX test fixtures");
    EXPECT_TRUE(metadata.capabilities.setTime);
    EXPECT_EQ(metadata.capabilities.minInputs, 1u);
    EXPECT_EQ(metadata.capabilities.maxInputs, 1u);
    EXPECT_FALSE(metadata.capabilities.topLeftOrientation);

    // Other tests here rely on this order by number: 2 is "Show", 3 is "Level" and 8 is "Names".
    // ASSERT guards the indexing below.
    ASSERT_EQ(metadata.parameters.size(), 11u);
    const host::ParameterInfo& level = metadata.parameters[3];
    EXPECT_EQ(level.name, "Level");
    EXPECT_EQ(host::parameterTypeName(level.type), "standard");
    EXPECT_FLOAT_EQ(level.defaultValue, 1.5f);   // a default outside 0..1 is read as it is
    EXPECT_FLOAT_EQ(level.min, 0.2f);
    EXPECT_FLOAT_EQ(level.max, 10.0f);
    EXPECT_EQ(level.group, "Look");
    const host::ParameterInfo& show = metadata.parameters[2];
    ASSERT_EQ(show.elements.size(), 2u);
    EXPECT_EQ(show.elements[1].name, "Input");
    EXPECT_FLOAT_EQ(show.elements[1].value, 1.0f);
    const host::ParameterInfo& names = metadata.parameters[8];
    EXPECT_EQ(host::parameterTypeName(names.type), "text");
    EXPECT_EQ(names.defaultText, "ALPHA BETA");
    EXPECT_EQ(names.group, "Text");
    EXPECT_EQ(host::parameterTypeName(metadata.parameters[5].type), "green");
    EXPECT_EQ(metadata.parameters[7].group, "");   // no group
}

TEST_F(PluginHostTest, WholeLifeOfACleanPluginHasNoViolations)
{
    start();
    set("Level", "7");
    set("Names", "ONE TWO");
    set("Show", "Input");
    plugin.sendBeat(128.0f, 0.25f);
    plugin.sendTime(0.5);
    frame();
    std::string error;
    ASSERT_TRUE(plugin.resize(20, 10, error)) << error;
    frame();
    // Unloads here instead of leaving it to TearDown(), so that violations made while the plug-in
    // shuts down are counted as well. The list must therefore survive unload().
    plugin.unload();
    EXPECT_TRUE(plugin.violations().empty()) << allViolations(plugin);
}

TEST_F(PluginHostTest, ParameterValuesTravelBothWays)
{
    start();
    std::string error;
    // 12 is above the maximum of 10, but the host passes it on and reports success. The 10 read
    // back shows the plug-in's own clamping, not a check by the host.
    ASSERT_TRUE(plugin.setParameter(3, 12.0f, error)) << error;
    EXPECT_FLOAT_EQ(plugin.parameterValue(3), 10.0f);   // the plug-in clamps
    ASSERT_TRUE(plugin.setTextParameter(8, "X Y Z", error)) << error;
    EXPECT_EQ(plugin.parameterText(8), "X Y Z");
    // The table has 11 parameters, so 99 must be refused by the host, with the index in the
    // message.
    EXPECT_FALSE(plugin.setParameter(99, 0.0f, error));
    EXPECT_NE(error.find("index 99"), std::string::npos) << error;
}

TEST_F(PluginHostTest, OutputFramebufferCarriesThePluginsPixels)
{
    start(32, 16);
    set("Tint_green", "0.2");
    const host::Image image = frame();
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    // 0.25 * 255 is 63.75 and gives 64, 0.2 * 255 is 51, and 0.75 * 255 is 191.25 and gives 191.
    // Only green comes from the value set above; a tolerance of 1 allows for rounding.
    const uint8_t expected[4] = {64, 51, 191, 255};   // 0.25, 0.2, 0.75, 1 in 8 bits
    // Pixel (31, 15) is the last one of a 32 x 16 image, so a frame that did not reach the far
    // corner would show up here.
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(image.pixel(31, 15)[channel], expected[channel], 1) << "channel " << channel;
}

TEST_F(PluginHostTest, InputReachesThePluginUprightAndComesBackUnchanged)
{
    start(8, 4);
    host::Image input = host::Image::blank(8, 4);
    // Red grows with x up to 210 and green with y up to 180, both within 8 bits. Each pixel gets
    // its own colour, so a flipped, mirrored or shifted picture cannot compare equal.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* pixel = input.pixel(x, y);
            pixel[0] = static_cast<uint8_t>(x * 30);
            pixel[1] = static_cast<uint8_t>(y * 60);
            pixel[2] = static_cast<uint8_t>(x == 0 && y == 0 ? 255 : 0);   // marks the top-left corner
        }
    }
    plugin.setInput(input);
    set("Show", "Input");
    const host::Image output = frame();
    // Compares all bytes without tolerance, alpha included. This works because input and output
    // are both 8 x 4, so no scaling takes place.
    EXPECT_EQ(output.rgba, input.rgba);
}

TEST_F(PluginHostTest, ResizeGivesTheNewOutputSize)
{
    start(32, 16);
    std::string error;
    ASSERT_TRUE(plugin.resize(12, 6, error)) << error;
    const host::Image image = frame();
    EXPECT_EQ(image.width, 12);
    EXPECT_EQ(image.height, 6);
    // Reads the last pixel of the 12 x 6 image; 191 is the fixture's blue of 0.75. It shows that
    // drawing follows the new size, not just the image's dimensions.
    EXPECT_NEAR(image.pixel(11, 5)[2], 191, 1);
}

TEST_F(PluginHostTest, ModuleWithoutPlugMainIsRefusedByName)
{
    // Skips start(), since both loads must fail before GL or an instance matters. The second load
    // uses the same host, so a refused module must leave it ready for another attempt.
    std::string error;
    EXPECT_FALSE(plugin.load(NO_ENTRY_MODULE_PATH, error));
    EXPECT_NE(error.find("does not export plugMain"), std::string::npos) << error;
    EXPECT_FALSE(plugin.load("/nonexistent/plugin.so", error));
    EXPECT_NE(error.find("cannot load module /nonexistent/plugin.so"), std::string::npos) << error;
}

/// A fault the test plug-in makes on request and what strict mode must call it.
struct FaultCase {
    const char* label;    ///< option label of the plug-in's "Fault" parameter
    const char* item;     ///< contract item the host must name
    const char* detail;   ///< part of the detail text
};

// Each label must match an option of the fixture's "Fault" parameter, because the test sets it by
// that text. It also becomes the test's name once its spaces are removed.
const FaultCase faultCases[] = {
    {"Texture On Unit 0", "texture binding", "unit 0 GL_TEXTURE_2D holds"},
    {"Array Texture On Unit 5", "texture binding", "unit 5 GL_TEXTURE_2D_ARRAY holds"},
    {"Program In Use", "program", "left bound"},
    {"Blending On", "blending", "left enabled"},
    {"Blend Equation", "blend equation", "GL_FUNC_SUBTRACT"},
    {"Blend Factors", "blend factors", "(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)"},
    {"Active Unit", "active texture unit", "unit 3 active"},
    {"Array Buffer", "array buffer", "left bound"},
    {"Uniform Buffer", "uniform buffer", "left bound"},
    {"Pixel Unpack Buffer", "pixel unpack buffer", "left bound"},
    {"Vertex Array", "vertex array", "left bound"},
    {"Polygon Mode", "polygon mode", "GL_LINE"},
    {"Face Culling", "face culling", "left enabled"},
    {"Front Face", "front face", "GL_CW"},
    {"Depth Test", "depth test", "left enabled"},
    {"Depth Writes", "depth writes", "off"},
    {"Depth Function", "depth function", "GL_LEQUAL"},
    {"Colour Writes", "colour writes", "alpha"},
    {"Framebuffer", "framebuffer", "draw 0"},
    {"Viewport", "viewport", "0 0 1x1"},
    {"GL Error", "GL error", "GL_INVALID_ENUM"},
};

// Adds GetParam() to the ordinary fixture through WithParamInterface, so start(), set() and
// frame() stay available to the parameterised test.
class StrictModeTest : public PluginHostTest, public ::testing::WithParamInterface<FaultCase> {
};

TEST_P(StrictModeTest, NamesTheBrokenItemAfterTheCallThatBrokeIt)
{
    const FaultCase& fault = GetParam();
    start();
    set("Fault", fault.label);
    frame();
    // Exactly one violation is allowed: a single fault must not make the host report other items
    // as well. ASSERT is needed because front() on an empty list is undefined.
    ASSERT_EQ(plugin.violations().size(), 1u) << allViolations(plugin);
    const host::StateViolation& violation = plugin.violations().front();
    EXPECT_EQ(violation.call, "FF_PROCESS_OPENGL");
    EXPECT_EQ(violation.item, fault.item);
    EXPECT_NE(violation.detail.find(fault.detail), std::string::npos) << violation.detail;

    // The host puts its state back, so a clean call after it is not blamed.
    plugin.clearViolations();
    set("Fault", "None");
    frame();
    EXPECT_TRUE(plugin.violations().empty()) << allViolations(plugin);
}

INSTANTIATE_TEST_SUITE_P(EveryContractItem, StrictModeTest, ::testing::ValuesIn(faultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // GoogleTest does not accept spaces in parameterised test names, so
                             // "Texture On Unit 0" becomes "TextureOnUnit0". Two labels that
                             // differ only in spaces would collide.
                             std::string name = info.param.label;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_F(PluginHostTest, FaultInsideSetParameterIsBlamedOnThatCall)
{
    // The moment is chosen before the fault, so writing "Fault" is itself the call that breaks the
    // contract. One violation is expected without drawing a frame.
    start();
    set("Fault During", "Set Parameter");
    set("Fault", "Blending On");
    ASSERT_EQ(plugin.violations().size(), 1u) << allViolations(plugin);
    EXPECT_EQ(plugin.violations().front().call, "FF_SET_PARAMETER");
    EXPECT_EQ(plugin.violations().front().item, "blending");
}

TEST_F(PluginHostTest, RelaxedModeChecksNothing)
{
    // Switched off before start(), so loading and instantiating already run relaxed. The fault set
    // below gives one violation in the strict test.
    plugin.strict = false;
    start();
    set("Fault", "Program In Use");
    frame();
    EXPECT_TRUE(plugin.violations().empty());
}

// ---- the calls of a host's browser and panel ----

TEST_F(PluginHostTest, ThumbnailValuesAreReadAsRedGreenBlueAlphaFromTheTopLeft)
{
    // Neither attaches GL nor instantiates: the thumbnail has to be readable from a module that is
    // merely loaded.
    std::string error;
    ASSERT_TRUE(plugin.load(FAULT_PLUGIN_PATH, error)) << error;
    host::Image thumbnail;
    ASSERT_TRUE(plugin.readThumbnail(thumbnail, error)) << error;
    ASSERT_EQ(thumbnail.width, 4);
    ASSERT_EQ(thumbnail.height, 2);
    // The fixture's values: 0xFF0000FF 0x00FF00FF 0x0000FFFF 0xFFFFFF80 / 0x000000FF 0x12345678 ...
    struct Pixel {
        int x, y;
        uint8_t rgba[4];
    };
    // The highest byte is red: 0x12345678 must read as 0x12, 0x34, 0x56, 0x78, and its four
    // different bytes expose any swapped order. Rows are 4 wide, so the fifth value, 0x000000FF,
    // lands at (0, 1).
    const Pixel pixels[] = {{0, 0, {255, 0, 0, 255}},   {1, 0, {0, 255, 0, 255}},     {2, 0, {0, 0, 255, 255}},
                            {3, 0, {255, 255, 255, 128}}, {0, 1, {0, 0, 0, 255}},     {1, 1, {0x12, 0x34, 0x56, 0x78}},
                            {2, 1, {0x9A, 0xBC, 0xDE, 0xF0}}, {3, 1, {1, 2, 3, 4}}};
    for (const Pixel& pixel : pixels) {
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(thumbnail.pixel(pixel.x, pixel.y)[channel], pixel.rgba[channel])
                << pixel.x << "," << pixel.y << " channel " << channel;
    }
    EXPECT_TRUE(plugin.violations().empty()) << allViolations(plugin);
}

TEST_F(PluginHostTest, VisibilityFollowsTheEventsTheHostTakes)
{
    start();
    // "Level" (3) starts hidden and "Show" (2) visible. The test then makes "Level" appear by
    // setting "Show" to "Input".
    EXPECT_FALSE(plugin.metadata().parameters[3].shownAtStart);
    EXPECT_TRUE(plugin.metadata().parameters[2].shownAtStart);
    EXPECT_EQ(plugin.parameterVisibility(3), 0);
    set("Show", "Input");
    uint32_t pending = 0;
    ASSERT_TRUE(plugin.pendingParameterEvents(pending));
    EXPECT_EQ(pending, 1u);
    std::vector<ffgl::ParamEvent> events;
    // One event is pending and the capacity is 1, so this empties the queue. The count read before
    // it takes nothing out, and the one after it must be 0.
    ASSERT_TRUE(plugin.drainParameterEvents(1, events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ParameterNumber, 3u);
    EXPECT_EQ(events[0].eventFlags, ffgl::FF_EVENT_FLAG_VISIBILITY);
    EXPECT_EQ(plugin.parameterVisibility(3), 1);
    ASSERT_TRUE(plugin.pendingParameterEvents(pending));
    EXPECT_EQ(pending, 0u);

    // A copy, because probeVisibility() fills in the `switches` of the table it is given.
    std::vector<host::ParameterInfo> parameters = plugin.metadata().parameters;
    set("Show", "Tint");
    // Takes what the change back to "Tint" queued, so that the probe does not begin with events
    // left over from this test.
    ASSERT_TRUE(plugin.drainParameterEvents(4, events));
    std::string error;
    ASSERT_TRUE(host::probeVisibility(plugin, parameters, error)) << error;
    ASSERT_EQ(parameters[3].switches.size(), 1u);
    // `decider` is a parameter's index, here 2 for "Show". visibilityText() gets the whole table
    // so that it can turn that number into a name.
    EXPECT_EQ(parameters[3].switches[0].decider, 2u);
    EXPECT_EQ(parameters[3].switches[0].label, "Input");
    EXPECT_EQ(host::visibilityText(parameters[3], parameters), "while \"Show\" is Input");
    EXPECT_EQ(host::visibilityText(parameters[2], parameters), "always");
    EXPECT_TRUE(plugin.violations().empty()) << allViolations(plugin);
}

/// A wrong answer to a panel call and what the strict host must say about it.
struct PanelFaultCase {
    const char* name;       ///< test name
    const char* fault;      ///< value of the fixture's "Panel Fault"
    const char* call;       ///< the call blamed
    const char* item;       ///< what is broken
    const char* detail;     ///< part of the detail text
};

// Fault "4" is absent because it is a missing event, which the probe reports as an error; it has
// its own test below. The 1 in the details is the capacity that the test passes to
// drainParameterEvents().
const PanelFaultCase panelFaultCases[] = {
    {"ThumbnailPastItsSize", "1", "FF_GET_THUMBNAIL", "thumbnail", "wrote past the 8 pixels it announced"},
    {"EventsPastCapacity", "2", "FF_GET_PARAMETER_EVENTS", "parameter events", "more than the capacity of 1"},
    {"EventsKept", "3", "FF_GET_PARAMETER_EVENTS", "parameter events", "handed out 1 of 1 but still counts 1"},
    {"EventsWithoutInstance", "5", "FF_GET_PARAMETER_EVENTS", "parameter events", "answered without an instance"},
};

class PanelFaultTest : public PluginHostTest, public ::testing::WithParamInterface<PanelFaultCase> {
};

TEST_P(PanelFaultTest, StrictHostNamesTheWrongAnswer)
{
    const PanelFaultCase& test = GetParam();
    start();
    set("Panel Fault", test.fault);
    set("Show", "Input");
    host::Image thumbnail;
    std::string error;
    // Expected to succeed for each case, even when the fixture writes past the thumbnail's size:
    // that fault appears as a violation, not as a failed read.
    EXPECT_TRUE(plugin.readThumbnail(thumbnail, error)) << error;
    std::vector<ffgl::ParamEvent> events;
    // The result is left unchecked because it depends on the fault; what counts is the violation
    // recorded.
    plugin.drainParameterEvents(1, events);
    // Unlike the state faults, these may leave more than one violation; only the first is
    // compared.
    ASSERT_FALSE(plugin.violations().empty());
    const host::StateViolation& violation = plugin.violations().front();
    EXPECT_EQ(violation.call, test.call);
    EXPECT_EQ(violation.item, test.item);
    EXPECT_NE(violation.detail.find(test.detail), std::string::npos) << violation.detail;
}

INSTANTIATE_TEST_SUITE_P(EveryPanelFault, PanelFaultTest, ::testing::ValuesIn(panelFaultCases),
                         [](const ::testing::TestParamInfo<PanelFaultCase>& info) { return std::string(info.param.name); });

TEST_F(PluginHostTest, ProbeRefusesAVisibilityChangeWithoutAnEvent)
{
    start();
    set("Panel Fault", "4");
    std::vector<host::ParameterInfo> parameters = plugin.metadata().parameters;
    std::string error;
    // The probe compares visibility before and after it sets an option. "Level" appearing with no
    // event to announce it must make the probe fail and name both parameters.
    EXPECT_FALSE(host::probeVisibility(plugin, parameters, error));
    EXPECT_NE(error.find("\"Level\" was shown after setting \"Show\" = Input without a visibility event"),
              std::string::npos)
        << error;
}

TEST_F(PluginHostTest, RelaxedModeDoesNotCheckThePanelAnswers)
{
    plugin.strict = false;
    start();
    set("Panel Fault", "2");
    set("Show", "Input");
    std::vector<ffgl::ParamEvent> events;
    // The refusal does not depend on strict mode. Turning strict off only keeps the violation from
    // being recorded, which the next check confirms.
    EXPECT_FALSE(plugin.drainParameterEvents(1, events)) << "an answer past the capacity is still refused";
    EXPECT_TRUE(plugin.violations().empty());
}

} // namespace
