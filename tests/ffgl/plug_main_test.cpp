// The FFGL layer's host-facing surface, exercised only through plugMain, with a
// small test effect registered in place of the real one: what the layer answers
// must follow from the registration and the framework, whatever the effect.
#include "gl/diagnostics.h"
#include "gl/shader_program.h"
#include "tests/ffgl/layer_test_plugin.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/host_calls.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ffgl;
using hostcall::callRecord;
using hostcall::callValue;

// Compares both information records with the arguments of the test effect's registration,
// including the versions 2.1 and 3.7 given there as plain numbers.
TEST(PlugMain, AnnouncesTheRegisteredIdentity)
{
    const FFMixed result = plugMain(FF_GET_INFO, hostcall::value(0), nullptr);
    const auto* info = static_cast<const PluginInfoStruct*>(result.PointerValue);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->APIMajorVersion, 2u);
    EXPECT_EQ(info->APIMinorVersion, 1u);
    // The ID is read as exactly four characters, so the check does not depend on a terminator
    // after them.
    EXPECT_EQ(std::string(info->PluginUniqueID, 4), layertest::uniqueId);
    char expectedName[16] = {};   // zero-padded to the field
    std::memcpy(expectedName, layertest::pluginName, std::strlen(layertest::pluginName));
    // Comparing all 16 bytes also covers the six after the ten characters of "Layer Test", so
    // leftover bytes behind the name would fail.
    EXPECT_EQ(std::memcmp(info->PluginName, expectedName, sizeof expectedName), 0);
    EXPECT_EQ(info->PluginType, static_cast<uint32_t>(FF_EFFECT));

    const auto* extended = static_cast<const PluginExtendedInfoStruct*>(
        plugMain(FF_GET_EXTENDED_INFO, hostcall::value(0), nullptr).PointerValue);
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->PluginMajorVersion, 3u);
    EXPECT_EQ(extended->PluginMinorVersion, 7u);
    EXPECT_STREQ(extended->Description, layertest::description);
    EXPECT_STREQ(extended->About, layertest::about);
    EXPECT_EQ(extended->FreeFrameExtendedDataSize, 0u);
    EXPECT_EQ(extended->FreeFrameExtendedDataBlock, nullptr);
}

// Each row pairs a capability code with its expected answer. The last two codes, 0 and 99, show
// that an unknown capability is answered with FF_FALSE and not with FF_FAIL.
TEST(PlugMain, AnswersCapabilities)
{
    struct Capability {
        uint32_t code;
        uint32_t answer;
    };
    const Capability capabilities[] = {{FF_CAP_SET_TIME, FF_TRUE},
                                       {FF_CAP_MINIMUM_INPUT_FRAMES, 1},
                                       {FF_CAP_MAXIMUM_INPUT_FRAMES, 1},
                                       {FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, FF_FALSE},
                                       {0, FF_FALSE},
                                       {99, FF_FALSE}};
    for (const Capability& capability : capabilities)
        EXPECT_EQ(callValue(FF_GET_PLUGIN_CAPS, capability.code), capability.answer) << capability.code;
}

TEST(PlugMain, MetadataBeforeAndAfterInitialisation)
{
    // Starting with a deinitialise puts the layer in a known state whatever tests ran before, so
    // the count that follows is asked of an uninitialised module.
    ASSERT_EQ(callValue(FF_DEINITIALISE, 0), FF_SUCCESS);
    EXPECT_EQ(callValue(FF_GET_NUM_PARAMETERS, 0), layertest::ControlCount);   // initialises itself first
    EXPECT_EQ(callValue(FF_INITIALISE_V2, 0), FF_SUCCESS);
    // Initialising a second time in a row must succeed as well, with a single deinitialise
    // afterwards.
    EXPECT_EQ(callValue(FF_INITIALISE_V2, 0), FF_SUCCESS);
    EXPECT_EQ(callValue(FF_DEINITIALISE, 0), FF_SUCCESS);
    EXPECT_EQ(hostcall::callText(FF_GET_PARAMETER_NAME, layertest::ControlCount - 1), "Tint_blue");
}

// Fills the buffer with '#' so that each byte the layer writes can be told from one it leaves
// alone.
TEST(PlugMain, GroupNamesAreCopiedWithoutTerminator)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    GetStringStruct request{layertest::Shape, {buffer, 3}};
    ASSERT_EQ(callRecord(FF_GET_PARAM_GROUP, &request), FF_SUCCESS);
    // "Motion" is cut to the three bytes allowed. The fourth must still be '#': a terminating zero
    // there would be a write beyond maxToWrite.
    EXPECT_EQ(std::string(buffer, 4), "Mot#");
    // No room, no buffer and an index one past the last control are each refused, so a host can
    // tell these cases from an empty group name.
    request.stringStruct.maxToWrite = 0;
    EXPECT_EQ(callRecord(FF_GET_PARAM_GROUP, &request), FF_FAIL);
    request.stringStruct = {nullptr, 8};
    EXPECT_EQ(callRecord(FF_GET_PARAM_GROUP, &request), FF_FAIL);
    GetStringStruct outOfRange{layertest::ControlCount, {buffer, 8}};
    EXPECT_EQ(callRecord(FF_GET_PARAM_GROUP, &outOfRange), FF_FAIL);
}

// Tries two bad indices with every code that takes one: ControlCount, the first beyond the end,
// and 0xFFFFFFFF, which would slip through a bounds check that adds one and wraps to 0.
TEST(PlugMain, UnknownIndicesFail)
{
    const uint32_t indexCodes[] = {FF_GET_PARAMETER_NAME, FF_GET_PARAMETER_DEFAULT, FF_GET_PARAMETER_TYPE,
                                   FF_GET_NUM_PARAMETER_ELEMENTS, FF_GET_PARAMETER_USAGE,
                                   FF_GET_PARAMETER_VISIBILITY, FF_GET_NUM_ELEMENT_SEPARATORS,
                                   FF_GET_NUM_FILE_PARAMETER_EXTENSIONS};
    for (uint32_t code : indexCodes) {
        EXPECT_EQ(callValue(code, layertest::ControlCount), FF_FAIL) << code;
        EXPECT_EQ(callValue(code, 0xFFFFFFFFu), FF_FAIL) << code;
    }
    // Shape has five elements, 0 to 4, so 5 is the first that does not exist.
    GetParameterElementStruct noElement{layertest::Shape, 5};
    EXPECT_EQ(callRecord(FF_GET_PARAMETER_ELEMENT_NAME, &noElement), FF_FAIL);
    // Here the index is valid but the control is a bool, which has no option elements to ask for.
    GetParameterElementStruct notAnOption{layertest::Enabled, 0};
    EXPECT_EQ(callRecord(FF_GET_PARAMETER_ELEMENT_VALUE, &notAnOption), FF_FAIL);
    GetRangeStruct range{layertest::ControlCount, {0.0f, 0.0f}};
    EXPECT_EQ(callRecord(FF_GET_RANGE, &range), FF_FAIL);
}

TEST(PlugMain, NullRecordsAndUnservedCodesFailWithoutACrash)
{
    // These codes take a pointer to a record, so a null one has to be refused before any field is
    // read or written.
    const uint32_t recordCodes[] = {FF_GET_PARAMETER_ELEMENT_NAME, FF_GET_PARAMETER_ELEMENT_VALUE, FF_GET_RANGE,
                                    FF_GET_PARAM_GROUP, FF_GET_PARAM_DISPLAY_NAME, FF_INSTANTIATE_GL,
                                    FF_GET_THUMBNAIL, FF_GET_FILE_PARAMETER_EXTENSION,
                                    FF_GET_SEPARATOR_ELEMENT_INDEX};
    for (uint32_t code : recordCodes)
        EXPECT_EQ(callRecord(code, nullptr), FF_FAIL) << code;
    const uint32_t unserved[] = {1, 3, 11, 12, 14, 24, 30, 52, 1000, 0xFFFFFFFFu};
    for (uint32_t code : unserved)
        EXPECT_EQ(callValue(code, 0), FF_FAIL) << code;
    // The short name is answered through a pointer, so its refusal shows as null and not as
    // FF_FAIL.
    EXPECT_EQ(plugMain(FF_GET_PLUGIN_SHORT_NAME, hostcall::value(0), nullptr).PointerValue, nullptr);
}

// Passes three handles that are not instances: null, the address of a readable int, and 0x10, an
// address that normally cannot be read. To pass, the layer has to recognise its instances by the
// handle's value, without looking at the memory behind it.
TEST(PlugMain, InstanceCallsWithoutALiveInstanceFail)
{
    int notAnInstance = 0;
    void* bogus[] = {nullptr, &notAnInstance, reinterpret_cast<void*>(0x10)};
    const uint32_t instanceCodes[] = {FF_GET_PARAMETER_DISPLAY, FF_SET_PARAMETER,  FF_GET_PARAMETER,
                                      FF_GET_INPUT_STATUS,      FF_PROCESS_OPENGL, FF_DEINSTANTIATE_GL,
                                      FF_SET_TIME,              FF_CONNECT,        FF_DISCONNECT,
                                      FF_RESIZE,                FF_SET_PARAMETER_ELEMENT_VALUE,
                                      FF_SET_BEATINFO,          FF_SET_HOSTINFO,   FF_SET_SAMPLERATE,
                                      FF_GET_PARAMETER_EVENTS,  FF_ENABLE_PLUGIN_CAP};
    for (void* instance : bogus)
        for (uint32_t code : instanceCodes)
            EXPECT_EQ(callValue(code, 0, instance), FF_FAIL) << code;
}

TEST(PlugMain, SetLogCallbackKeepsTheFunction)
{
    SetLogCallback(nullptr);
    EXPECT_EQ(hostLogCallback(), nullptr);
    const LogFn log = [](char*) {};
    SetLogCallback(log);
    EXPECT_EQ(hostLogCallback(), log);
    // The log function is kept for the whole process, so it is cleared here to keep it from
    // receiving lines of later tests.
    SetLogCallback(nullptr);
}

TEST(PlugMain, ThumbnailSizeFirstThenTheRegisteredPixels)
{
    // A host first asks the size with no buffer; what it had in the record does not matter.
    GetThumbnailStruct query{7, 9, nullptr};
    ASSERT_EQ(callRecord(FF_GET_THUMBNAIL, &query), FF_SUCCESS);
    EXPECT_EQ(query.width, layertest::thumbnailWidth);
    EXPECT_EQ(query.height, layertest::thumbnailHeight);

    // Four extra elements behind the eight pixels hold a marker value, so a copy that runs past
    // the thumbnail changes one of them and is noticed.
    const uint32_t guard = 0xDEADBEEFu;
    const uint32_t count = layertest::thumbnailWidth * layertest::thumbnailHeight;
    std::vector<uint32_t> pixels(count + 4, guard);
    GetThumbnailStruct fetch{layertest::thumbnailWidth, layertest::thumbnailHeight, pixels.data()};
    ASSERT_EQ(callRecord(FF_GET_THUMBNAIL, &fetch), FF_SUCCESS);
    EXPECT_EQ(fetch.width, layertest::thumbnailWidth);
    EXPECT_EQ(fetch.height, layertest::thumbnailHeight);
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(pixels[i], layertest::thumbnailPixels[i]) << "pixel " << i;
    for (size_t i = count; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], guard) << "written past the pixels at " << i;
}

// One live instance on a real context.
class PlugMainInstance : public testgl::GlTest {
protected:
    // The base class sets up the context first, because instantiation needs one. The size of 64 x
    // 32 is not asserted by the tests of this fixture.
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        instance = hostcall::instantiate(64, 32);
        ASSERT_NE(instance, nullptr);
    }

    void TearDown() override
    {
        // The handle is null when instantiation failed or when a test has already released the
        // instance and cleared it. The release comes before the base class takes the context down.
        if (instance != nullptr) {
            EXPECT_EQ(callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
        }
        testgl::GlTest::TearDown();
    }

    // Owned by the fixture: a test that deinstantiates it must set it to null, or TearDown would
    // release it a second time and fail.
    void* instance = nullptr;
};

// Visibility comes from the registry's rules; the layer answers per instance, or
// for a new instance without one, and hands the events out as the ABI asks.
TEST_F(PlugMainInstance, VisibilityAnswersAndEventsFollowTheEffectsRules)
{
    // Without an instance the answer comes from the defaults: Shape is 1, the rule wants 2, so
    // Speed is hidden.
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::Speed), 0u);
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::Shape), 1u);
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::Speed, instance), 0u);
    EXPECT_EQ(hostcall::pendingEvents(instance), 0u) << "the defaults pushed at instantiation flip nothing";

    // Moving Shape from 1 to 2 meets the rule, so Speed becomes visible and exactly one event, for
    // Speed, is queued.
    ASSERT_EQ(hostcall::setFloat(instance, layertest::Shape, 2.0f), FF_SUCCESS);
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::Speed, instance), 1u);
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::Speed), 0u) << "the prototype is not the instance";
    EXPECT_EQ(hostcall::pendingEvents(instance), 1u);
    // Taking the events empties the queue, which the next line confirms. The 4 leaves room for
    // more events than the one expected, so a surplus would show up in the comparison.
    EXPECT_EQ(hostcall::takeVisibilityEvents(instance, 4), (std::vector<uint32_t>{layertest::Speed}));
    EXPECT_EQ(hostcall::pendingEvents(instance), 0u);

    int notAnInstance = 0;
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::Speed, &notAnInstance), FF_FAIL);
    EXPECT_EQ(callValue(FF_GET_PARAMETER_VISIBILITY, layertest::ControlCount, instance), FF_FAIL);
}

// ---- the host's log function ----

std::mutex logMutex;
// Log functions are plain function pointers without a context argument, so what they receive is
// gathered in globals. Both lists are guarded by logMutex, as a function can be called while
// another thread is changing it.
std::vector<std::string> firstLog;
std::vector<std::string> secondLog;

void FF_CALL logToFirst(char* text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    // Constructing the string copies the text, so the list does not depend on the caller's buffer
    // after the call returns.
    firstLog.emplace_back(text);
}

void FF_CALL logToSecond(char* text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    secondLog.emplace_back(text);
}

// Provides a context, two empty logs and a shader program that is made to fail, so that each test
// controls which function is set while a report is written.
class HostLog : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        // The lists outlive each test, so lines from an earlier one would distort the counts.
        firstLog.clear();
        secondLog.clear();
    }
    void TearDown() override
    {
        // The function is withdrawn first, so releasing the program cannot add lines to the lists.
        // The program is released while the context still exists.
        SetLogCallback(nullptr);
        program.release();
        testgl::GlTest::TearDown();
    }

    /// Builds a shader that cannot compile; returns what the module wrote to standard error.
    std::string failBuild()
    {
        testing::internal::CaptureStderr();
        // The call to an undeclared function makes compilation fail. EXPECT is used because ASSERT
        // would return without a value, which a function returning a string does not allow; it
        // also lets the capture be ended on the next line.
        EXPECT_FALSE(program.create("#version 410 core\nvoid main() { undefined(); }\n", "nc_broken"));
        return testing::internal::GetCapturedStderr();
    }

    // A member and not a local variable, so TearDown decides when its GL objects go.
    gl::ShaderProgram program;
};

TEST_F(HostLog, EveryLineOfAReportGoesToTheHostsFunctionOnePerCall)
{
    SetLogCallback(logToFirst);
    const std::string printed = failBuild();
    ASSERT_EQ(printed.rfind("[QorFX] shader nc_broken failed:\n", 0), 0u) << printed;
    // Stops the test before firstLog[0] is read from an empty list, and requires at least one line
    // of compiler detail after the heading.
    ASSERT_GE(firstLog.size(), 2u);
    EXPECT_EQ(firstLog[0], "[QorFX] shader nc_broken failed:");
    EXPECT_EQ(firstLog, testtext::nonEmptyLines(printed)) << "standard error keeps the same lines";
}

TEST_F(HostLog, ANullFunctionGetsNothingAndALaterFunctionOnlyLaterLines)
{
    SetLogCallback(nullptr);
    const std::string unheard = failBuild();
    EXPECT_NE(unheard.find("[QorFX] shader nc_broken failed:"), std::string::npos) << "standard error still has it";

    SetLogCallback(logToFirst);
    // The same source fails the same way on each build, so the line count of this report serves as
    // the expected size for the later ones too.
    const size_t firstReport = testtext::nonEmptyLines(failBuild()).size();
    EXPECT_EQ(firstLog.size(), firstReport);
    SetLogCallback(logToSecond);
    failBuild();
    EXPECT_EQ(firstLog.size(), firstReport) << "the replaced function got later lines";
    // secondLog holds one report only: it was not given the earlier lines when it was set.
    EXPECT_EQ(secondLog.size(), firstReport);
    SetLogCallback(nullptr);
    // After clearing the function, one more report must leave the second list as it was.
    failBuild();
    EXPECT_EQ(secondLog.size(), firstReport);
}

TEST_F(HostLog, AFunctionHandedOverFromAnotherThreadWhileLinesAreReported)
{
    // The host may set its log function on its own thread while the render thread reports.
    std::atomic<bool> reporting{true};
    std::thread host([&] {
        // Cycles through no function, the first and the second (rounds 0, 1, 2, then again) as
        // fast as it can, so that changes fall between and during reports.
        for (int round = 0; reporting.load(); ++round)
            SetLogCallback(round % 3 == 0 ? nullptr : round % 3 == 1 ? logToFirst : logToSecond);
    });
    // Capturing keeps the 2000 lines out of the test's own output; the captured text is not
    // examined.
    testing::internal::CaptureStderr();
    for (int line = 0; line < 2000; ++line)
        gl::reportDiagnostic("[QorFX] line " + std::to_string(line) + "\n");
    testing::internal::GetCapturedStderr();
    // The thread is stopped and joined before any assertion that can leave the test, since
    // destroying a thread that is still joinable ends the process.
    reporting.store(false);
    host.join();
    std::lock_guard<std::mutex> lock(logMutex);
    // A line goes to at most one function, and to none while it is null, so the total can be below
    // 2000 but not above it.
    EXPECT_LE(firstLog.size() + secondLog.size(), 2000u);
    for (const std::vector<std::string>* log : {&firstLog, &secondLog}) {
        // Each entry must begin with the full prefix, so a line that was split or mixed with
        // another is likely to show.
        for (const std::string& line : *log)
            ASSERT_EQ(line.rfind("[QorFX] line ", 0), 0u) << line;
    }
}

// The handle is valid here, unlike in the test with bogus handles, so each failure comes from the
// missing record or the bad argument itself.
TEST_F(PlugMainInstance, NullRecordsFailOnALiveInstance)
{
    const uint32_t recordCodes[] = {FF_SET_PARAMETER, FF_PROCESS_OPENGL, FF_SET_TIME, FF_RESIZE,
                                    FF_SET_BEATINFO,  FF_SET_HOSTINFO,  FF_GET_PARAMETER_EVENTS};
    for (uint32_t code : recordCodes)
        EXPECT_EQ(callRecord(code, nullptr, instance), FF_FAIL) << code;
    EXPECT_EQ(callValue(FF_SET_PARAMETER_ELEMENT_VALUE, 0, instance), FF_FAIL);
    // Matches the capability answers: top-left orientation is reported as FF_FALSE, so enabling it
    // is refused.
    EXPECT_EQ(callValue(FF_ENABLE_PLUGIN_CAP, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, instance), FF_FAIL);
    EXPECT_EQ(callValue(FF_GET_PARAMETER, layertest::ControlCount, instance), FF_FAIL);
    EXPECT_EQ(callValue(FF_GET_PARAMETER_DISPLAY, layertest::ControlCount, instance), FF_FAIL);
}

// Sends the calls a host makes around rendering, without a frame being drawn, and checks that each
// is accepted by an effect whose hooks do nothing.
TEST_F(PlugMainInstance, ServesTheInstanceCodes)
{
    const double time = 12.5;
    EXPECT_EQ(callRecord(FF_SET_TIME, &time, instance), FF_SUCCESS);
    const SetBeatinfoStruct beat = {128.0f, 0.25f};
    EXPECT_EQ(callRecord(FF_SET_BEATINFO, &beat, instance), FF_SUCCESS);
    const SetHostinfoStruct hostInfo = {"Test Host", "1.0"};
    EXPECT_EQ(callRecord(FF_SET_HOSTINFO, &hostInfo, instance), FF_SUCCESS);
    EXPECT_EQ(callValue(FF_CONNECT, 0, instance), FF_SUCCESS);
    EXPECT_EQ(callValue(FF_SET_SAMPLERATE, 48000, instance), FF_SUCCESS);
    EXPECT_EQ(callValue(FF_GET_INPUT_STATUS, 0, instance), 1u);
    // The effect takes exactly one input, so index 0 is answered and index 1 is already out of
    // range.
    EXPECT_EQ(callValue(FF_GET_INPUT_STATUS, 1, instance), FF_FAIL);
    const FFGLViewportStruct resized = {0, 0, 128, 72};
    EXPECT_EQ(callRecord(FF_RESIZE, &resized, instance), FF_SUCCESS);
    // Offers room for eight events but no array. With nothing pending this succeeds, and the count
    // is overwritten with 0.
    GetParamEventsStruct events = {8, nullptr};
    EXPECT_EQ(callRecord(FF_GET_PARAMETER_EVENTS, &events, instance), FF_SUCCESS);
    EXPECT_EQ(events.numEvents, 0u);
    EXPECT_EQ(callValue(FF_DISCONNECT, 0, instance), FF_SUCCESS);
}

TEST_F(PlugMainInstance, DeinstantiatedInstanceIsForgotten)
{
    ASSERT_EQ(callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
    // Releasing the same handle again and reading a parameter through it both fail, so the layer
    // drops a handle as soon as its instance is gone.
    EXPECT_EQ(callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_FAIL);
    EXPECT_EQ(callValue(FF_GET_PARAMETER, 0, instance), FF_FAIL);
    // Keeps TearDown from releasing the handle once more.
    instance = nullptr;
}

TEST_F(PlugMainInstance, TwoInstancesKeepTheirOwnValues)
{
    void* second = hostcall::instantiate(64, 32);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, instance);
    // 5 lies within Speed's range of 0.2 to 10. The control is hidden at this point, yet its value
    // is still stored.
    hostcall::setFloat(second, layertest::Speed, 5.0f);
    EXPECT_FLOAT_EQ(hostcall::callFloat(FF_GET_PARAMETER, layertest::Speed, second), 5.0f);
    // The first instance must keep the default of 1.5, which would change if the two shared their
    // parameter values.
    EXPECT_FLOAT_EQ(hostcall::callFloat(FF_GET_PARAMETER, layertest::Speed, instance), 1.5f);
    // TearDown knows only the fixture's own instance, so the second has to be released here.
    EXPECT_EQ(callValue(FF_DEINSTANTIATE_GL, 0, second), FF_SUCCESS);
}

} // namespace
