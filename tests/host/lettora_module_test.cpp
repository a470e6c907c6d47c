// The real effect module through the headless host: identity and the 31
// controls as a host reads them, a strict render with option labels, and what
// a host's browser and panel take from it: the thumbnail, which controls show
// when, and the event queue.

#include "ffgl/ffgl_abi.h"
#include "gl/gl_loader.h"
#include "host/camera_stand_in.h"
#include "host/gl_context.h"
#include "context_suite.h"
#include "host/image_files.h"
#include "host/plugin_host.h"
#include "host/visibility_probe.h"
#include "run_process.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Exercises the built module in two ways: from outside, by reading its metadata or running
// lettora-render as a process, and from inside, through the LettoraPanel fixture. The fixture
// attaches GL, loads and instantiates the module; its tests then set controls by name, process
// frames and compare events, pixels or log lines. Control numbers such as 2, 16 to 27, 29 and 30
// are row positions in the `controls` table, so moving a row means changing the tests as well.
// Tests skip when this check finds no module file.
bool moduleBuilt()
{
    return !std::string(LETTORA_MODULE_PATH).empty() && fs::exists(LETTORA_MODULE_PATH);
}

/// One control as the host must see it.
struct ControlRow {
    const char* name;    ///< host name
    uint32_t type;       ///< FFGL type
    float defaultValue;  ///< default (0 for text)
    float min;           ///< range low
    float max;           ///< range high
    const char* group;   ///< group
    size_t labels;       ///< option labels
};

// Short names to keep the table readable. Two functions below declare a local string called
// `text`, which hides this constant inside them.
constexpr uint32_t text = ffgl::FF_TYPE_TEXT;
constexpr uint32_t option = ffgl::FF_TYPE_OPTION;
constexpr uint32_t standard = ffgl::FF_TYPE_STANDARD;
constexpr uint32_t red = ffgl::FF_TYPE_RED;
constexpr uint32_t green = ffgl::FF_TYPE_GREEN;
constexpr uint32_t blue = ffgl::FF_TYPE_BLUE;

// The row order is the host's parameter index. Each colour takes three consecutive rows, with the
// plain name on the red one, so the four colours fill 16 to 27. For an option the high end of the
// range is the number of labels less one. The two file rows stand last although they belong to
// earlier groups.
const ControlRow controls[] = {
    {"Names", text, 0, 0, 1, "Names", 0},
    {"Change", option, 0, 0, 4, "Names", 5},
    {"Name Time", standard, 1.5f, 0.2f, 10.0f, "Names", 0},
    {"Next Name", ffgl::FF_TYPE_EVENT, 0, 0, 1, "Names", 0},
    {"Order", option, 0, 0, 1, "Names", 2},
    {"Uppercase", ffgl::FF_TYPE_BOOLEAN, 1, 0, 1, "Names", 0},
    {"Transition", option, 1, 0, 4, "Names", 5},
    {"Look", option, 0, 0, 9, "Look", 10},
    {"Font", option, 0, 0, 11, "Look", 12},
    {"Fit", option, 0, 0, 2, "Look", 3},
    {"Margin", standard, 0.03f, 0.0f, 0.3f, "Look", 0},
    {"Letter Spacing", standard, 0.02f, -0.1f, 0.4f, "Look", 0},
    {"Camera Inside", standard, 1.0f, 0, 1, "Look", 0},
    {"Camera Outside", standard, 0.35f, 0, 1, "Look", 0},
    {"Contrast", standard, 1.25f, 0.3f, 3.0f, "Look", 0},
    {"LED Dots", standard, 0.5f, 0, 1, "Look", 0},
    {"Inside Dark", red, 0.0f, 0, 1, "Custom Colors", 0},
    {"Inside Dark_green", green, 0.0f, 0, 1, "Custom Colors", 0},
    {"Inside Dark_blue", blue, 0.05f, 0, 1, "Custom Colors", 0},
    {"Inside Light", red, 1.0f, 0, 1, "Custom Colors", 0},
    {"Inside Light_green", green, 1.0f, 0, 1, "Custom Colors", 0},
    {"Inside Light_blue", blue, 1.0f, 0, 1, "Custom Colors", 0},
    {"Outside Dark", red, 0.0f, 0, 1, "Custom Colors", 0},
    {"Outside Dark_green", green, 0.0f, 0, 1, "Custom Colors", 0},
    {"Outside Dark_blue", blue, 0.0f, 0, 1, "Custom Colors", 0},
    {"Outside Light", red, 0.9f, 0, 1, "Custom Colors", 0},
    {"Outside Light_green", green, 0.1f, 0, 1, "Custom Colors", 0},
    {"Outside Light_blue", blue, 0.12f, 0, 1, "Custom Colors", 0},
    {"Mix", standard, 1.0f, 0, 1, "Output", 0},
    {"Names File", ffgl::FF_TYPE_FILE, 0, 0, 1, "Names", 0},
    {"Font File", ffgl::FF_TYPE_FILE, 0, 0, 1, "Look", 0},
};

TEST(LettoraModule, HostReadsIdentityAndTheControlTable)
{
    if (!moduleBuilt())
        GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
    host::PluginHost plugin;
    std::string error;
    ASSERT_TRUE(plugin.load(LETTORA_MODULE_PATH, error)) << error;
    // Taken by value, since the module is unloaded before any of the checks run.
    const host::PluginMetadata metadata = plugin.metadata();
    plugin.unload();

    EXPECT_EQ(metadata.identity.uniqueId, "Q7LT");
    EXPECT_EQ(metadata.identity.name, "Qor FX Lettora");
    // Folds the two parts into one number: API 2.1 becomes 2 * 10 + 1 = 21, and below version 1.0
    // becomes 10.
    EXPECT_EQ(metadata.identity.apiMajor * 10 + metadata.identity.apiMinor, 21u);
    EXPECT_EQ(metadata.identity.pluginType, ffgl::FF_EFFECT);
    EXPECT_EQ(metadata.identity.versionMajor * 10 + metadata.identity.versionMinor, 10u);
    EXPECT_TRUE(metadata.capabilities.setTime);
    EXPECT_EQ(metadata.capabilities.minInputs, 1u);
    EXPECT_EQ(metadata.capabilities.maxInputs, 1u);

    // Fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ(metadata.parameters.size(), std::size(controls));
    for (size_t i = 0; i < std::size(controls); ++i) {
        const ControlRow& row = controls[i];
        const host::ParameterInfo& parameter = metadata.parameters[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parameter.name, row.name);
        EXPECT_EQ(parameter.type, row.type);
        EXPECT_EQ(parameter.group, row.group);
        EXPECT_EQ(parameter.elements.size(), row.labels);
        // Text and file controls carry no meaningful number, so their numeric columns are not
        // compared; their default strings are checked after the loop.
        if (row.type == text || row.type == ffgl::FF_TYPE_FILE)
            continue;
        EXPECT_FLOAT_EQ(parameter.defaultValue, row.defaultValue);
        EXPECT_FLOAT_EQ(parameter.min, row.min);
        EXPECT_FLOAT_EQ(parameter.max, row.max);
        // An option's value is its position in the list, so label 4 is chosen by the value 4.
        for (size_t element = 0; element < parameter.elements.size(); ++element)
            EXPECT_FLOAT_EQ(parameter.elements[element].value, static_cast<float>(element));
    }
    EXPECT_EQ(metadata.parameters[0].defaultText, "ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA");
    EXPECT_EQ(metadata.parameters[29].defaultText, "");
    EXPECT_EQ(metadata.parameters[30].defaultText, "");
    EXPECT_EQ(metadata.parameters[30].fileExtensions, (std::vector<std::string>{"ttf", "otf", "ttc"}));
    EXPECT_EQ(metadata.parameters[7].elements[4].name, "Neon Outline");
    EXPECT_EQ(metadata.parameters[1].elements[4].name, "Manual (Next Name)");
}

TEST(LettoraModule, ToolFindsTheModuleBesideItAndRendersStrictlyClean)
{
    if (!moduleBuilt())
        GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
    // The command below passes no --module, so the tool can only find the module in its own
    // folder.
    if (fs::path(LETTORA_RENDER_PATH).parent_path() != fs::path(LETTORA_MODULE_PATH).parent_path())
        GTEST_SKIP() << "the module is not built next to lettora-render";
    const fs::path output = fs::path(HOST_TEST_WORK_DIR) / "lettora-module-render.png";
    // Removes an earlier picture, so that the file found afterwards must come from this run.
    fs::remove(output);
    const hosttest::ProcessResult result =
        hosttest::runProcess({LETTORA_RENDER_PATH, "--size", "96x54", "--frames", "3", "--set", "Look=Neon Outline",
                              "--set", "Font=bebas neue", "--set", "Names=Ana Bo", "--output", output.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Nothing on standard error but the module's one line about the renderer
    // and the host's echo of it from its log.
    const std::vector<std::string> lines = hosttest::splitLines(result.err);
    // Fatal, since both lines are indexed next.
    ASSERT_EQ(lines.size(), 2u) << result.err;
    // rfind with a start of 0 can only match at the very beginning, which makes it a "starts with"
    // test; the rest of the line depends on the machine.
    EXPECT_EQ(lines[0].rfind("[QorFX] renderer: ", 0), 0u) << result.err;
    EXPECT_EQ(lines[1], "[plug-in log] " + lines[0]) << result.err;
    EXPECT_NE(result.out.find("3 frames of Qor FX Lettora at 96x54"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::exists(output));
    fs::remove(output);
}

TEST(LettoraModule, QuietToolPrintsTheModulesLinesOnceAndNothingElse)
{
    if (!moduleBuilt())
        GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
    const fs::path output = fs::path(HOST_TEST_WORK_DIR) / "lettora-module-quiet.png";
    // Names the module outright, so this test does not need it to lie beside the tool. With
    // --quiet both the host's echo and the summary on standard output must be gone, which leaves
    // one line where the strict render has two.
    const hosttest::ProcessResult result = hosttest::runProcess(
        {LETTORA_RENDER_PATH, "--module", LETTORA_MODULE_PATH, "--quiet", "--size", "32x18", "--output", output.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = hosttest::splitLines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0].rfind("[QorFX] renderer: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
    fs::remove(output);
}

// One violation per line, for failure messages; empty when there are none.
std::string allViolations(const host::PluginHost& plugin)
{
    std::string text;
    for (const host::StateViolation& violation : plugin.violations())
        text += host::describeViolation(violation) + "\n";
    return text;
}

TEST(LettoraModule, ThumbnailIsTheCommittedPicture)
{
    if (!moduleBuilt())
        GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
    host::PluginHost plugin;
    std::string error;
    ASSERT_TRUE(plugin.load(LETTORA_MODULE_PATH, error)) << error;
    host::Image thumbnail;
    ASSERT_TRUE(plugin.readThumbnail(thumbnail, error)) << error;
    // Unloading comes before the check, so violations raised while unloading are counted too.
    plugin.unload();
    EXPECT_TRUE(plugin.violations().empty()) << allViolations(plugin);
    host::Image committed;
    ASSERT_TRUE(host::loadImageFile(THUMBNAIL_PNG_PATH, committed, error)) << error;
    ASSERT_EQ(thumbnail.width, 160);
    ASSERT_EQ(thumbnail.height, 120);
    // Compared inside EXPECT_TRUE so that a failure prints this message instead of the contents of
    // two 76800 byte vectors.
    EXPECT_TRUE(thumbnail.rgba == committed.rgba) << "the module's thumbnail differs from docs/thumbnail.png";
    // Its first row is the picture's top row, not its bottom one.
    EXPECT_EQ(std::memcmp(thumbnail.pixel(0, 0), committed.pixel(0, 0), 160 * 4), 0);
    // Row 119 is the last of 120. The two checks together catch a flipped picture, and they rely
    // on the top and bottom rows of the committed picture being different.
    EXPECT_NE(std::memcmp(thumbnail.pixel(0, 0), committed.pixel(0, 119), 160 * 4), 0);
}

/// The module instantiated in the strict host on a context of its own.
class LettoraPanel : public hosttest::ContextSuite {
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but TearDown still runs, so unload() there
        // must cope with a host that loaded nothing.
        if (!moduleBuilt())
            GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
        hosttest::ContextSuite::SetUp();
        // A failed ASSERT returns only from the base SetUp, not from this one, so without this
        // check the plug-in would be attached with no valid context.
        if (HasFatalFailure())
            return;
        std::string error;
        // The order matters: the host gets its GL size first, then the module, and only then an
        // instance.
        ASSERT_TRUE(plugin.attachGl(64, 36, error)) << error;
        ASSERT_TRUE(plugin.load(LETTORA_MODULE_PATH, error)) << error;
        ASSERT_TRUE(plugin.instantiate(error)) << error;
    }
    void TearDown() override
    {
        // Unloads while the suite's context still exists, since that goes only after the last
        // test, and before the check so that violations during shutdown fail the test.
        plugin.unload();
        EXPECT_TRUE(plugin.violations().empty()) << allViolations(plugin);
    }

    void set(const std::string& name, const std::string& value)
    {
        std::string error;
        // A failure here ends only this helper; the calling test carries on with the control
        // unchanged.
        ASSERT_TRUE(plugin.setParameterByName(name, value, error)) << error;
    }

    /// The parameters of every event taken through an array of `capacity`.
    std::vector<uint32_t> drain(uint32_t capacity)
    {
        std::vector<ffgl::ParamEvent> events;
        // The queue is emptied, so the next drain reports only what changed after this one. A
        // capacity below the number of events forces several calls.
        EXPECT_TRUE(plugin.drainParameterEvents(capacity, events));
        std::vector<uint32_t> parameters;
        for (const ffgl::ParamEvent& event : events) {
            EXPECT_EQ(event.eventFlags, ffgl::FF_EVENT_FLAG_VISIBILITY);
            parameters.push_back(event.ParameterNumber);
        }
        return parameters;
    }

    /// Indices of the controls the instance hides now.
    std::vector<uint32_t> hidden()
    {
        std::vector<uint32_t> list;
        for (uint32_t index = 0; index < std::size(controls); ++index) {
            // 0 is hidden, above 0 is shown, and a negative answer is a failure, which is reported
            // but not listed as hidden.
            const int shown = plugin.parameterVisibility(index);
            EXPECT_GE(shown, 0) << index;
            if (shown == 0)
                list.push_back(index);
        }
        return list;
    }

    host::PluginHost plugin;
};


// Both ends are included: range(16, 27) gives twelve indices.
std::vector<uint32_t> range(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> list;
    for (uint32_t index = first; index <= last; ++index)
        list.push_back(index);
    return list;
}

TEST_F(LettoraPanel, ChangeAndLookShowTheControlsTheyDriveThroughEvents)
{
    const std::vector<uint32_t> colours = range(16, 27);
    // Name Time and the twelve colour rows, in rising order because both lists compared with it
    // are built by index.
    std::vector<uint32_t> atStart = {2};
    atStart.insert(atStart.end(), colours.begin(), colours.end());
    std::vector<uint32_t> hiddenByMetadata;
    for (const host::ParameterInfo& parameter : plugin.metadata().parameters) {
        if (!parameter.shownAtStart)
            hiddenByMetadata.push_back(parameter.index);
    }
    // The same 13 controls must come out of the metadata and out of the live instance, which are
    // asked separately.
    EXPECT_EQ(hiddenByMetadata, atStart);
    EXPECT_EQ(hidden(), atStart);
    EXPECT_TRUE(drain(4).empty()) << "instantiation queued events";

    set("Change", "Timer");
    // Only Name Time changed state, so it is the only event although Change itself was what was
    // set.
    EXPECT_EQ(drain(4), std::vector<uint32_t>{2});
    EXPECT_EQ(hidden(), colours);
    // Twelve events through an array of five: three calls, each forgetting only what it handed out.
    set("Look", "Custom");
    EXPECT_EQ(drain(5), colours);
    EXPECT_TRUE(hidden().empty());
    set("Look", "Blue Ice");
    set("Change", "Every Beat");
    set("Inside Dark", "0.5");   // hidden now, and still taken
    // Look was changed before Change, yet 2 is expected first: events come out by control index,
    // not in the order of the changes. These 13 pass through an array of five.
    std::vector<uint32_t> both = {2};
    both.insert(both.end(), colours.begin(), colours.end());
    EXPECT_EQ(drain(5), both);
    EXPECT_EQ(hidden(), atStart);
    // Hiding a control does not stop it from storing a value.
    EXPECT_FLOAT_EQ(plugin.parameterValue(16), 0.5f);
}

TEST_F(LettoraPanel, ProbeFindsWhichChoiceShowsWhichControl)
{
    // A copy, because the probe writes its findings into the list it is given.
    std::vector<host::ParameterInfo> parameters = plugin.metadata().parameters;
    std::string error;
    ASSERT_TRUE(host::probeVisibility(plugin, parameters, error)) << error;
    for (const host::ParameterInfo& parameter : parameters) {
        SCOPED_TRACE(parameter.name);
        const std::string text = host::visibilityText(parameter, parameters);
        // Matches the event test above: index 2 depends on Change and 16 to 27 on Look, while the
        // remaining controls must not depend on any choice.
        if (parameter.index == 2)
            EXPECT_EQ(text, "while \"Change\" is Timer");
        else if (parameter.index >= 16 && parameter.index <= 27)
            EXPECT_EQ(text, "while \"Look\" is Custom");
        else
            EXPECT_EQ(text, "always");
    }
}

} // namespace

namespace {

/// Frames until the output is `expected`; false when it never was within a generous bound
/// (the module looks at its file about once a second, off the host's thread).
bool framesUntilPicture(host::PluginHost& plugin, const host::Image& expected)
{
    // A steady clock, so a change of the system time can neither cut the wait short nor stretch
    // it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    host::Image shown;
    std::string error;
    while (std::chrono::steady_clock::now() < giveUp) {
        // A failed frame also gives false, and its error text is dropped, so the caller sees the
        // same result as for a timeout.
        if (!plugin.processFrame(error))
            return false;
        plugin.readOutput(shown);
        // Byte for byte, which works only while the input picture stays the same between frames.
        if (shown.rgba == expected.rgba)
            return true;
        // Leaves the module's own thread time to read the file, and allows at most about a
        // thousand frames in the 20 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(LettoraPanel, ANamesFileReachesTheWallThroughTheStrictHost)
{
    const host::ParameterInfo& file = plugin.metadata().parameters[29];
    EXPECT_EQ(file.fileExtensions, std::vector<std::string>{"txt"});
    std::string error;
    // A fixed input, so the frames differ only through the name that is drawn.
    plugin.setInput(host::makeCameraStandIn(64, 36));
    set("Names", "ZO\xC3\x8B");
    // Draws the name typed in directly; this frame is the reference the file has to reproduce.
    ASSERT_TRUE(plugin.processFrame(error)) << error;
    host::Image expected;
    plugin.readOutput(expected);

    testfiles::ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder / "names.txt";
    // Leading spaces, mixed case and a CRLF ending, so the pictures match only if the line is
    // trimmed and the Uppercase control, on by default, also covers the accented letter.
    testfiles::writeFile(path, "  Zo\xC3\xAB\r\n");
    set("Names", "OTHER");
    set("Names File", path);
    // Names was set to OTHER before the file was given, so a module that ignored the file would
    // keep drawing OTHER and never match.
    EXPECT_TRUE(framesUntilPicture(plugin, expected)) << "the file's name never reached the wall";
}

TEST_F(LettoraPanel, AFontFilesFaceReachesTheWallThroughTheStrictHostAndNamesItself)
{
    std::string error;
    plugin.setInput(host::makeCameraStandIn(64, 36));
    set("Names", "QOR");
    ASSERT_TRUE(plugin.processFrame(error)) << error;
    host::Image builtIn;
    plugin.readOutput(builtIn);

    // The test needs this font installed at exactly this path.
    const std::string path = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
    set("Font File", path);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The control displays the bare path until the face is ready and its name after that. Frames
    // keep running meanwhile, as they would in a host, and a font that never arrives ends the loop
    // after 120 seconds.
    while (plugin.parameterDisplay(30) == path && std::chrono::steady_clock::now() < giveUp) {
        ASSERT_TRUE(plugin.processFrame(error)) << error;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(plugin.parameterDisplay(30), "Cantarell Regular");
    // The display text changes, but the stored value stays the path that was set.
    EXPECT_EQ(plugin.parameterText(30), path);
    // The name may have appeared after the loop's last frame was drawn, so one more is drawn
    // before the output is read.
    ASSERT_TRUE(plugin.processFrame(error)) << error;
    host::Image made;
    plugin.readOutput(made);
    EXPECT_TRUE(made.rgba != builtIn.rgba) << "the face made from the file is not on the wall";

    set("Font File", "");
    // Clearing the path must bring back the first picture exactly.
    EXPECT_TRUE(framesUntilPicture(plugin, builtIn));
}

TEST_F(LettoraPanel, AFolderAsNamesFileIsReportedOnceInTheHostsLog)
{
    testfiles::ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The log belongs to the host and not to this plug-in object, so lines from earlier tests
    // could otherwise be counted here.
    host::clearPluginLogLines();
    plugin.setInput(host::makeCameraStandIn(64, 36));
    set("Names File", folder.path);
    std::string error;
    const std::string reported = "[QorFX] names file \"" + folder.path + "\" is a folder, not a text file";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Counts afresh on each call, taking only lines that begin with the message.
    auto lines = [&] {
        size_t count = 0;
        for (const std::string& line : host::pluginLogLines())
            count += line.rfind(reported, 0) == 0 ? 1 : 0;
        return count;
    };
    while (lines() == 0 && std::chrono::steady_clock::now() < giveUp) {
        ASSERT_TRUE(plugin.processFrame(error)) << error;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A few more checks of the same folder, the path sent again as some hosts do: no new line.
    const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    // At about one look at the file per second, 2.5 seconds cover at least two more checks, with
    // the path sent again before every frame.
    while (std::chrono::steady_clock::now() < later) {
        set("Names File", folder.path);
        ASSERT_TRUE(plugin.processFrame(error)) << error;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // 0 would mean that the report never came within 20 seconds, 2 or more that it was repeated.
    EXPECT_EQ(lines(), 1u);
}

} // namespace
