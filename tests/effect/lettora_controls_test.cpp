// The 30 controls as a host sees them, asked only through plugMain, and the
// host's beat information reaching the effect the same way; which of them the
// host shows when, and the visibility events it takes.
#include "effect/lettora.h"
#include "host/image_files.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"
#include "tests/support/host_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ffgl;
using hostcall::callFloat;
using hostcall::callString;
using hostcall::callText;
using hostcall::callValue;

// One row holds what the host must be told about one control. The row has no index field because
// its position in controlTable is the control's index, and labels stays empty for controls that
// are not options.
struct ControlRow {
    const char* name;                  ///< host name
    uint32_t type;                     ///< FFGL type
    float defaultValue;                ///< host default (float types)
    float min;                         ///< range low
    float max;                         ///< range high
    const char* group;                 ///< group
    std::vector<const char*> labels;   ///< option elements
};

// An option's value is the position of its label, so the order here is part of the contract:
// writing 8 to "Font" must display "Black Ops One". Both label lists stand before controlTable
// because it copies them while it is initialised, and objects at namespace scope in one source
// file are initialised from top to bottom.
const std::vector<const char*> fonts = {"Anton",   "Bebas Neue",  "Oswald Bold",   "League Gothic",
                                        "Archivo Black", "Bowlby One", "Six Caps", "Staatliches",
                                        "Black Ops One", "Bungee", "Rubik Mono", "Monoton Neon"};
// "Custom" sits at position 9, which is the value the constant custom below writes to "Look".
const std::vector<const char*> looks = {"Red LED",    "Inverted Red", "Camera In Text", "Camera Outside",
                                        "Neon Outline", "Gold Stage", "Blue Ice",      "Mono White",
                                        "Green Matrix", "Custom"};

// Rows must stay in index order, since the tests below address controls by bare numbers such as 14
// for "Contrast" or 28 for "Mix". For options the high end of the range is the last label's
// position: five labels for "Change" give 4. The two file controls stand at the end, at 29 and 30,
// although their groups are "Names" and "Look", so a group need not be one unbroken run of
// indices.
const std::vector<ControlRow> controlTable = {
    {"Names", FF_TYPE_TEXT, 0.0f, 0.0f, 1.0f, "Names", {}},
    {"Change", FF_TYPE_OPTION, 0.0f, 0.0f, 4.0f, "Names",
     {"Every Bar", "Every 2 Bars", "Every Beat", "Timer", "Manual (Next Name)"}},
    {"Name Time", FF_TYPE_STANDARD, 1.5f, 0.2f, 10.0f, "Names", {}},
    {"Next Name", FF_TYPE_EVENT, 0.0f, 0.0f, 1.0f, "Names", {}},
    {"Order", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, "Names", {"In Order", "Random"}},
    {"Uppercase", FF_TYPE_BOOLEAN, 1.0f, 0.0f, 1.0f, "Names", {}},
    {"Transition", FF_TYPE_OPTION, 1.0f, 0.0f, 4.0f, "Names", {"Cut", "Flash", "Glitch", "Wipe", "Zoom"}},
    {"Look", FF_TYPE_OPTION, 0.0f, 0.0f, 9.0f, "Look", looks},
    {"Font", FF_TYPE_OPTION, 0.0f, 0.0f, 11.0f, "Look", fonts},
    {"Fit", FF_TYPE_OPTION, 0.0f, 0.0f, 2.0f, "Look", {"Stretch To Fill", "Fit Inside", "Fit Height"}},
    {"Margin", FF_TYPE_STANDARD, 0.03f, 0.0f, 0.3f, "Look", {}},
    {"Letter Spacing", FF_TYPE_STANDARD, 0.02f, -0.1f, 0.4f, "Look", {}},
    {"Camera Inside", FF_TYPE_STANDARD, 1.0f, 0.0f, 1.0f, "Look", {}},
    {"Camera Outside", FF_TYPE_STANDARD, 0.35f, 0.0f, 1.0f, "Look", {}},
    {"Contrast", FF_TYPE_STANDARD, 1.25f, 0.3f, 3.0f, "Look", {}},
    {"LED Dots", FF_TYPE_STANDARD, 0.5f, 0.0f, 1.0f, "Look", {}},
    {"Inside Dark", FF_TYPE_RED, 0.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Inside Dark_green", FF_TYPE_GREEN, 0.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Inside Dark_blue", FF_TYPE_BLUE, 0.05f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Inside Light", FF_TYPE_RED, 1.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Inside Light_green", FF_TYPE_GREEN, 1.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Inside Light_blue", FF_TYPE_BLUE, 1.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Outside Dark", FF_TYPE_RED, 0.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Outside Dark_green", FF_TYPE_GREEN, 0.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Outside Dark_blue", FF_TYPE_BLUE, 0.0f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Outside Light", FF_TYPE_RED, 0.9f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Outside Light_green", FF_TYPE_GREEN, 0.1f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Outside Light_blue", FF_TYPE_BLUE, 0.12f, 0.0f, 1.0f, "Custom Colors", {}},
    {"Mix", FF_TYPE_STANDARD, 1.0f, 0.0f, 1.0f, "Output", {}},
    {"Names File", FF_TYPE_FILE, 0.0f, 0.0f, 1.0f, "Names", {}},
    {"Font File", FF_TYPE_FILE, 0.0f, 0.0f, 1.0f, "Look", {}},
};

TEST(LettoraControls, HostSeesTheThirtyOneControlsInOrder)
{
    ASSERT_EQ(callValue(FF_INITIALISE_V2, 0), FF_SUCCESS);
    // This is fatal on a mismatch because the loop below uses the table's size as the limit for
    // the indices it asks about.
    ASSERT_EQ(callValue(FF_GET_NUM_PARAMETERS, 0), controlTable.size());
    for (uint32_t index = 0; index < controlTable.size(); ++index) {
        const ControlRow& row = controlTable[index];
        // The trace adds the control's name to a failure inside the loop, where the line alone
        // would not tell which row was wrong.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(callText(FF_GET_PARAMETER_NAME, index), row.name);
        EXPECT_EQ(callString(FF_GET_PARAM_DISPLAY_NAME, index), row.name);
        EXPECT_EQ(callValue(FF_GET_PARAMETER_TYPE, index), row.type);
        EXPECT_EQ(callString(FF_GET_PARAM_GROUP, index), row.group);
        // The kind of default decides how it is read: text and file controls answer with a string
        // pointer, the others with a float. The defaultValue of a text or file row is therefore
        // never compared.
        if (row.type == FF_TYPE_TEXT)
            EXPECT_EQ(callText(FF_GET_PARAMETER_DEFAULT, index), "ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA");
        else if (row.type == FF_TYPE_FILE)
            EXPECT_STREQ(static_cast<const char*>(
                             plugMain(FF_GET_PARAMETER_DEFAULT, hostcall::value(index), nullptr).PointerValue),
                         "");
        else
            EXPECT_FLOAT_EQ(callFloat(FF_GET_PARAMETER_DEFAULT, index), row.defaultValue);
        // No row has -7 as a limit, so a call that reports success without filling in the record
        // fails both comparisons below.
        GetRangeStruct range{index, {-7.0f, -7.0f}};
        ASSERT_EQ(hostcall::callRecord(FF_GET_RANGE, &range), FF_SUCCESS);
        EXPECT_FLOAT_EQ(range.range.min, row.min);
        EXPECT_FLOAT_EQ(range.range.max, row.max);
        // A control without labels must report zero elements, and the loop below then does not
        // run.
        ASSERT_EQ(callValue(FF_GET_NUM_PARAMETER_ELEMENTS, index), row.labels.size());
        for (uint32_t element = 0; element < row.labels.size(); ++element) {
            GetParameterElementStruct request{index, element};
            const FFMixed name = plugMain(FF_GET_PARAMETER_ELEMENT_NAME, hostcall::pointer(&request), nullptr);
            EXPECT_STREQ(static_cast<const char*>(name.PointerValue), row.labels[element]);
            const FFMixed elementValue =
                plugMain(FF_GET_PARAMETER_ELEMENT_VALUE, hostcall::pointer(&request), nullptr);
            // The element's value travels as the bits of a float inside an integer field. For
            // element 4 the field holds 0x40800000, which read as a plain integer would be
            // 1082130432 instead of 4. The comparison can be exact because small whole numbers
            // have exact float forms.
            EXPECT_EQ(bitsFloat(elementValue.UIntValue), static_cast<float>(element));
        }
    }
}

TEST(LettoraControls, FileControlsOfferTheirExtensionsInTheHostsPicker)
{
    struct FileControlRow {
        uint32_t index;                          ///< control
        std::vector<const char*> extensions;     ///< what the picker offers
    };
    // The indices are the last two rows of controlTable. Extensions are given without a dot, and
    // their order counts because each is fetched by its entry number.
    const FileControlRow rows[] = {{29, {"txt"}}, {30, {"ttf", "otf", "ttc"}}};
    for (const FileControlRow& row : rows) {
        SCOPED_TRACE(row.index);
        ASSERT_EQ(callValue(FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, row.index), row.extensions.size());
        for (uint32_t entry = 0; entry < row.extensions.size(); ++entry) {
            GetFileParameterExtensionStruct request{row.index, entry};
            const FFMixed extension = plugMain(FF_GET_FILE_PARAMETER_EXTENSION, hostcall::pointer(&request), nullptr);
            EXPECT_STREQ(static_cast<const char*>(extension.PointerValue), row.extensions[entry]);
        }
    }
    EXPECT_EQ(callValue(FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, 0), FF_FAIL) << "the Names text is no file";
}

// Controls a host leaves out of its panel: "Name Time" but for the timer, the twelve custom
// colour channels but for the Custom look.
constexpr uint32_t nameTime = 2;
constexpr uint32_t change = 1;
constexpr uint32_t look = 7;
// Option values are written as floats; 3 is the position of "Timer" among the labels of "Change".
constexpr float timer = 3.0f;
constexpr float custom = 9.0f;

// Both ends are included, so indices(16, 27) gives twelve entries, and a first above last gives an
// empty list. The last index must be below the largest uint32_t, or the loop condition could never
// become false.
std::vector<uint32_t> indices(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> list;
    for (uint32_t index = first; index <= last; ++index)
        list.push_back(index);
    return list;
}

// The first list is taken by value, so appending changes only the copy. Nothing is sorted: the
// results are compared element by element with ascending lists, so the caller must pass the lower
// indices first.
std::vector<uint32_t> joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Four colours with three channels each fill the indices 16 to 27.
const std::vector<uint32_t> colourChannels = indices(16, 27);
// This gives 2 followed by 16 to 27, thirteen controls in all. It has to be defined after
// colourChannels, which must already be filled when it is copied here.
const std::vector<uint32_t> hiddenAtStart = joined({nameTime}, colourChannels);

/// The controls a host would leave out now; every answer must be 0 or 1.
std::vector<uint32_t> hiddenControls(void* instance)
{
    // Controls are asked in index order, so the list comes out ascending and can be compared
    // directly with the expected lists. A null instance is passed on as it is and asks for the
    // state a new instance starts with.
    std::vector<uint32_t> hidden;
    for (uint32_t index = 0; index < controlTable.size(); ++index) {
        const uint32_t answer = hostcall::visibility(index, instance);
        // This cannot be an ASSERT, which works only in functions that return void. An answer that
        // is neither value is reported as a failure and the control is left out of the list.
        EXPECT_TRUE(answer == FF_TRUE || answer == FF_FALSE) << index << " answered " << answer;
        if (answer == FF_FALSE)
            hidden.push_back(index);
    }
    return hidden;
}

TEST(LettoraControls, WithoutAnInstanceNameTimeAndTheCustomColoursStartHidden)
{
    // An earlier test in the same process may have initialised the plug-in already, so it is shut
    // down first to make the next question meet an uninitialised one.
    ASSERT_EQ(callValue(FF_DEINITIALISE, 0), FF_SUCCESS);
    // Asked before initialisation, the plug-in initialises itself first, like for all metadata.
    EXPECT_EQ(hiddenControls(nullptr), hiddenAtStart);
    // Valid indices end at 30, so the table's size, 31, is the first index that must be refused.
    EXPECT_EQ(hostcall::visibility(static_cast<uint32_t>(controlTable.size()), nullptr), FF_FAIL);
    // The address of a local variable is not null, yet belongs to no instance. The index asked
    // about is valid, so the refusal can only be due to the pointer.
    int notAnInstance = 0;
    EXPECT_EQ(hostcall::visibility(0, &notAnInstance), FF_FAIL);
    EXPECT_EQ(hostcall::pendingEvents(nullptr), FF_FAIL);
}

constexpr uint32_t thumbnailWidth = 160;
constexpr uint32_t thumbnailHeight = 120;

TEST(LettoraControls, ThumbnailIsTheCommittedPictureTopRowFirst)
{
    // A host first asks the size with no buffer; what it had in the record does not matter.
    GetThumbnailStruct query{7, 9, nullptr};
    // The record starts as 7 by 9, so the two comparisons below hold only if the call writes the
    // real size into it.
    ASSERT_EQ(hostcall::callRecord(FF_GET_THUMBNAIL, &query), FF_SUCCESS);
    EXPECT_EQ(query.width, thumbnailWidth);
    EXPECT_EQ(query.height, thumbnailHeight);

    const uint32_t guard = 0xDEADBEEFu;
    // The picture needs 160 * 120 = 19200 values; the 16 behind them keep the guard value unless
    // the call writes too far.
    std::vector<uint32_t> pixels(thumbnailWidth * thumbnailHeight + 16, guard);
    GetThumbnailStruct fetch{thumbnailWidth, thumbnailHeight, pixels.data()};
    ASSERT_EQ(hostcall::callRecord(FF_GET_THUMBNAIL, &fetch), FF_SUCCESS);
    EXPECT_EQ(fetch.width, thumbnailWidth);
    EXPECT_EQ(fetch.height, thumbnailHeight);
    for (size_t i = thumbnailWidth * thumbnailHeight; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], guard) << "written past the pixels at " << i;

    host::Image committed;
    std::string error;
    // Loading and both size checks are fatal because the loops below read the picture at every
    // position of a 160 by 120 grid.
    ASSERT_TRUE(host::loadImageFile(THUMBNAIL_PNG_PATH, committed, error)) << error;
    ASSERT_EQ(committed.width, int(thumbnailWidth));
    ASSERT_EQ(committed.height, int(thumbnailHeight));
    // 0xRRGGBBAA values, top-left first: red in the most significant byte, alpha in the least.
    int different = 0;
    for (uint32_t y = 0; y < thumbnailHeight; ++y) {
        for (uint32_t x = 0; x < thumbnailWidth; ++x) {
            const uint32_t value = pixels[y * thumbnailWidth + x];
            const uint8_t* expected = committed.pixel(int(x), int(y));
            // Shifting takes the channels out by significance, so the comparison does not depend
            // on the machine's byte order: 0x336699FF gives 0x33, 0x66, 0x99, 0xFF. Comparing the
            // integer's own memory would see those bytes reversed on a little-endian machine.
            const uint8_t channels[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                                         uint8_t(value)};
            // The counter goes up only for a pixel that differs, because && skips its right side
            // otherwise. The first three are reported one by one, and the total is checked after
            // the loops, so a wholly wrong picture does not print 19200 messages.
            if (std::memcmp(channels, expected, 4) != 0 && ++different <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << value;
        }
    }
    EXPECT_EQ(different, 0);
    // Upside down it would not match: the picture's top and bottom rows differ.
    EXPECT_NE(std::memcmp(committed.pixel(0, 0), committed.pixel(0, int(thumbnailHeight) - 1),
                          thumbnailWidth * 4),
              0);
    EXPECT_EQ(uint8_t(pixels[0]), 255u) << "the thumbnail is opaque";
}

// Instance-level behaviour needs a real GL instance.
class LettoraInstance : public testgl::GlTest {
protected:
    // The base class sets up first, so its GL set-up is in place when the instance is made. A
    // fatal failure here keeps the test body from running with a null instance.
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        instance = hostcall::instantiate(320, 180);
        ASSERT_NE(instance, nullptr);
    }

    // The order is the reverse of SetUp: the instance goes while the base class's GL set-up still
    // exists.
    void TearDown() override
    {
        EXPECT_EQ(callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
        testgl::GlTest::TearDown();
    }

    void* instance = nullptr;
};

TEST_F(LettoraInstance, DefaultsAreDisplayedAsAHostShowsThem)
{
    struct Display {
        uint32_t index;
        const char* text;
    };
    // The rows cover the different ways a value becomes text: an option shows its label, a
    // standard control two decimals (1.5 becomes "1.50"), a boolean or an event "On" or "Off", and
    // a text control its own text.
    const Display displays[] = {{1, "Every Bar"}, {6, "Flash"}, {5, "On"}, {2, "1.50"},
                                {14, "1.25"},     {8, "Anton"}, {7, "Red LED"}, {3, "Off"},
                                {0, "ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA"}};
    for (const Display& display : displays)
        EXPECT_EQ(callText(FF_GET_PARAMETER_DISPLAY, display.index, instance), display.text) << display.index;
    // FF_GET_PARAMETER gives the stored number itself, not the rounded text of the display.
    EXPECT_FLOAT_EQ(callFloat(FF_GET_PARAMETER, 14, instance), 1.25f);
    EXPECT_FLOAT_EQ(callFloat(FF_GET_PARAMETER, 2, instance), 1.5f);
    EXPECT_EQ(callText(FF_GET_PARAMETER, 0, instance), "ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA");
}

TEST_F(LettoraInstance, HostWritesAreClampedToEachControlsRange)
{
    struct Write {
        uint32_t index;
        float written;
        float stored;
    };
    // The values go past both ends of different ranges: 20 for "Font" ends at 11, the last face,
    // and -1 for "Letter Spacing" at -0.1, since that range reaches below zero. For "Look", 9.4 is
    // above the limit of 9 and is stored as 9.
    const Write writes[] = {{2, 0.1f, 0.2f}, {11, -1.0f, -0.1f}, {8, 20.0f, 11.0f}, {14, 5.0f, 3.0f},
                            {28, -3.0f, 0.0f}, {18, 2.0f, 1.0f}, {7, 9.4f, 9.0f}};
    for (const Write& write : writes) {
        // A value out of range still counts as a successful write; only an unknown index is
        // refused, as the last check of this test shows.
        EXPECT_EQ(hostcall::setFloat(instance, write.index, write.written), FF_SUCCESS);
        EXPECT_FLOAT_EQ(callFloat(FF_GET_PARAMETER, write.index, instance), write.stored) << write.index;
    }
    EXPECT_EQ(hostcall::setText(instance, 0, "ANNA | BEN"), FF_SUCCESS);
    EXPECT_EQ(callText(FF_GET_PARAMETER, 0, instance), "ANNA | BEN");
    EXPECT_EQ(hostcall::setFloat(instance, static_cast<uint32_t>(controlTable.size()), 0.5f), FF_FAIL);
}

// The host's transport drives "Every Bar": tempo and bar phase arrive through
// FF_SET_BEATINFO, and the name changes on the frame whose phase wraps around.
TEST_F(LettoraInstance, HostDownbeatSentThroughPlugMainChangesTheName)
{
    testgl::RenderTarget target;
    ASSERT_TRUE(target.create(320, 180));
    testgl::GreyInput input;
    input.create();
    ProcessOpenGLStruct frame = input.frame(target.framebuffer);
    // The instance pointer is read as a CFFGLPlugin first and only then cast down. Going from
    // void* straight to Lettora would skip any pointer adjustment between base and derived class.
    const auto* effect = static_cast<const lettora::Lettora*>(static_cast<CFFGLPlugin*>(instance));

    // Phases of a playing transport; the free-running clock of the first frame
    // stays far from a bar at any frame step up to 0.1 s.
    const float phases[] = {0.0f, 0.5f, 0.9f, 0.1f, 0.3f};
    std::vector<int64_t> changes;
    for (float phase : phases) {
        // The beat is sent before the frame is drawn, so that the frame already works with this
        // phase.
        const SetBeatinfoStruct beat = {128.0f, phase};
        EXPECT_EQ(hostcall::callRecord(FF_SET_BEATINFO, &beat, instance), FF_SUCCESS);
        target.bind();
        EXPECT_EQ(hostcall::callRecord(FF_PROCESS_OPENGL, &frame, instance), FF_SUCCESS);
        changes.push_back(effect->schedule().changeCount);
    }
    // The one drop in phase is from 0.9 to 0.1, so the count rises on the fourth frame. The
    // starting phase of 0 is not a downbeat, and going on to 0.3 adds nothing.
    EXPECT_EQ(changes, (std::vector<int64_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(effect->schedule().nameIndex, 1);
    // The input and target are released here, before TearDown ends the GL set-up they belong to.
    input.release();
    target.release();
}

/// One host write and what the panel shows after it.
struct PanelStep {
    const char* what;                  ///< the user's action
    uint32_t index;                    ///< control written
    float value;                       ///< value written
    std::vector<uint32_t> hidden;      ///< controls hidden afterwards
    std::vector<uint32_t> events;      ///< visibility events it queued
};

TEST_F(LettoraInstance, WritesToChangeAndLookShowAndHideTheControlsTheyDrive)
{
    // Instantiation pushed every default through the setters: that flipped nothing.
    EXPECT_EQ(hiddenControls(instance), hiddenAtStart);
    EXPECT_EQ(hostcall::pendingEvents(instance), 0u);
    // The steps build on each other, so inserting or moving one changes what the later ones must
    // expect. Only a real change of visibility queues an event: 8.6 for "Look" rounds to 9, which
    // is already chosen, and gives none, while 2.7 for "Change" rounds to 3 and brings "Name Time"
    // back.
    const PanelStep steps[] = {
        {"Change to Timer", change, timer, colourChannels, {nameTime}},
        {"Change to Manual", change, 4.0f, hiddenAtStart, {nameTime}},
        {"Look to Custom", look, custom, {nameTime}, colourChannels},
        {"Look to Custom once more", look, 8.6f, {nameTime}, {}},
        {"Change to a value that rounds to Timer", change, 2.7f, {}, {nameTime}},
        {"Mix", 28, 0.5f, {}, {}},
        {"Look to Gold Stage", look, 5.0f, colourChannels, colourChannels},
        {"a hidden colour channel takes a write", 17, 0.25f, colourChannels, {}},
        {"Name Time while shown", nameTime, 4.0f, colourChannels, {}},
        {"Change to Every Beat", change, 2.0f, hiddenAtStart, {nameTime}},
        {"a hidden Name Time takes a write", nameTime, 6.0f, hiddenAtStart, {}},
        {"Look to Custom again", look, custom, {nameTime}, colourChannels},
    };
    for (const PanelStep& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(hostcall::setFloat(instance, step.index, step.value), FF_SUCCESS);
        EXPECT_EQ(hiddenControls(instance), step.hidden);
        // The events are counted before they are taken, since taking them empties the queue.
        EXPECT_EQ(hostcall::pendingEvents(instance), step.events.size());
        // Room for 32 is more than the thirteen controls that can change visibility, so each step
        // drains the queue and the next one sees only its own events.
        EXPECT_EQ(hostcall::takeVisibilityEvents(instance, 32), step.events);
    }
    // Hidden controls kept what they were given and keep working.
    EXPECT_FLOAT_EQ(callFloat(FF_GET_PARAMETER, 17, instance), 0.25f);
    // The 6 was written after "Change" had moved off the timer and replaced the 4 written while
    // the control was shown.
    EXPECT_FLOAT_EQ(callFloat(FF_GET_PARAMETER, nameTime, instance), 6.0f);
    EXPECT_EQ(callText(FF_GET_PARAMETER_DISPLAY, nameTime, instance), "6.00");
    // The prototype still answers what a new instance starts with.
    EXPECT_EQ(hiddenControls(nullptr), hiddenAtStart);
}

TEST_F(LettoraInstance, EventQueueHandsOutWhatFitsAndForgetsOnlyThat)
{
    ASSERT_EQ(hostcall::setFloat(instance, look, custom), FF_SUCCESS);
    ASSERT_EQ(hostcall::setFloat(instance, change, timer), FF_SUCCESS);
    // Shown, hidden and shown again before the host asks: one event per control.
    ASSERT_EQ(hostcall::setFloat(instance, look, 0.0f), FF_SUCCESS);
    // The four writes flip 12, 1, 12 and 12 controls. Queued one by one that would be 37 events;
    // with one per control it stays at 13.
    ASSERT_EQ(hostcall::setFloat(instance, look, custom), FF_SUCCESS);
    // "Name Time" comes first although the colour channels changed before it: events are handed
    // out by control index, not in the order they arose.
    const std::vector<uint32_t> all = joined({nameTime}, colourChannels);
    // Counting takes nothing, however often.
    EXPECT_EQ(hostcall::pendingEvents(instance), 13u);
    EXPECT_EQ(hostcall::pendingEvents(instance), 13u);
    EXPECT_TRUE(hostcall::takeVisibilityEvents(instance, 0).empty());
    EXPECT_EQ(hostcall::pendingEvents(instance), 13u);
    // A smaller array gets the lowest controls first; the rest wait for the next call.
    EXPECT_EQ(hostcall::takeVisibilityEvents(instance, 5), std::vector<uint32_t>(all.begin(), all.begin() + 5));
    // The first call took 2 and 16 to 19, which leaves 13 - 5 = 8.
    EXPECT_EQ(hostcall::pendingEvents(instance), 8u);
    EXPECT_EQ(hostcall::takeVisibilityEvents(instance, 5), std::vector<uint32_t>(all.begin() + 5, all.begin() + 10));
    // Only 25, 26 and 27 are left, so a call with room for five returns three.
    EXPECT_EQ(hostcall::takeVisibilityEvents(instance, 5), std::vector<uint32_t>(all.begin() + 10, all.end()));
    EXPECT_EQ(hostcall::pendingEvents(instance), 0u);
    EXPECT_TRUE(hostcall::takeVisibilityEvents(instance, 5).empty());

    // Without an instance there is no queue: refused, the record left alone.
    ASSERT_EQ(hostcall::setFloat(instance, change, 0.0f), FF_SUCCESS);
    // The 7s are marks: if the refused call wrote to the event or to the count, the comparisons
    // below would show it.
    ParamEvent event{7, 7};
    GetParamEventsStruct orphan{1, &event};
    EXPECT_EQ(hostcall::callRecord(FF_GET_PARAMETER_EVENTS, &orphan, nullptr), FF_FAIL);
    EXPECT_EQ(orphan.numEvents, 1u);
    EXPECT_EQ(event.ParameterNumber, 7u);
    EXPECT_EQ(hostcall::pendingEvents(instance), 1u) << "the instance's event must still be there";
}

} // namespace
