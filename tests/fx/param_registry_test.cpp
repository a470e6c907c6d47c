/*
 * Checks how declared controls appear to the host and how the host's writes come back as typed
 * values. Each test builds its own plugin, whose constructor declares the controls and then calls
 * finishParameters, so indices follow the order of declaration and tests share no plugin state.
 * Values go in through the numeric or text setter and are read back as stored values, display text
 * or revision counts. Besides the shared TestPlugin, small effects declared here cover negative
 * ranges, typed handles and file paths. No test starts GL or renders.
 */
#include "tests/fx/test_plugin.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace {

using fxtest::TestPlugin;

TEST(ParamRegistry, DeclarationsRegisterHostMetadata)
{
    TestPlugin plugin;
    // Six declarations give eight parameters, since the colour takes three, one per channel. The
    // assertion is fatal because the loop below reads indices 0 to 7.
    ASSERT_EQ(plugin.GetNumParams(), 8u);
    struct Expected {
        const char* name;
        uint32_t type;
        float defaultValue;
        float min;
        float max;
        const char* group;
    };
    // The rows stand in index order. An option's range runs from 0 to its last index, so five
    // labels give a maximum of 4. A null group is reported as an empty string, and the second and
    // third colour channels add a suffix to the declared name.
    const Expected expected[] = {
        {"Speed", ffgl::FF_TYPE_STANDARD, 1.5f, 0.2f, 10.0f, "Motion"},
        {"Shape", ffgl::FF_TYPE_OPTION, 1.0f, 0.0f, 4.0f, "Motion"},
        {"Enabled", ffgl::FF_TYPE_BOOLEAN, 1.0f, 0.0f, 1.0f, ""},
        {"Trigger", ffgl::FF_TYPE_EVENT, 0.0f, 0.0f, 1.0f, "Motion"},
        {"Caption", ffgl::FF_TYPE_TEXT, 0.0f, 0.0f, 1.0f, "Words"},
        {"Inside Dark", ffgl::FF_TYPE_RED, 0.1f, 0.0f, 1.0f, "Colours"},
        {"Inside Dark_green", ffgl::FF_TYPE_GREEN, 0.2f, 0.0f, 1.0f, "Colours"},
        {"Inside Dark_blue", ffgl::FF_TYPE_BLUE, 0.3f, 0.0f, 1.0f, "Colours"},
    };
    for (uint32_t index = 0; index < 8; ++index) {
        SCOPED_TRACE(expected[index].name);
        const ffgl::ParamInfo* info = plugin.GetParamInfo(index);
        // Fatal, because the next lines dereference the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, expected[index].name);
        EXPECT_EQ(info->type, expected[index].type);
        EXPECT_FLOAT_EQ(info->defaultValue, expected[index].defaultValue);
        EXPECT_FLOAT_EQ(info->min, expected[index].min);
        EXPECT_FLOAT_EQ(info->max, expected[index].max);
        EXPECT_EQ(info->group, expected[index].group);
    }
    EXPECT_EQ(plugin.GetParamInfo(4)->defaultText, "hello");
    // Fatal again, to guard the access to element 3. Each label's value is its position counted
    // from zero, so "D" is 3.
    ASSERT_EQ(plugin.GetParamInfo(1)->elements.size(), 5u);
    EXPECT_EQ(plugin.GetParamInfo(1)->elements[3].name, "D");
    EXPECT_FLOAT_EQ(plugin.GetParamInfo(1)->elements[3].value, 3.0f);
    // A colour is known by the index of its red channel; five single parameters come before it,
    // hence 5.
    EXPECT_EQ(plugin.tint, 5);
}

// One host write and what should remain of it, run against a fresh plugin per case.
struct WriteCase {
    const char* what;      ///< description
    // A plain number, as the table is built before there is a plugin to ask for its indices.
    int control;           ///< index in TestPlugin
    float written;         ///< value the host writes
    float stored;          ///< value kept
    const char* display;   ///< display text afterwards
};

class ParamWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(ParamWrites, ClampPerKindAndDisplay)
{
    const WriteCase& write = GetParam();
    TestPlugin plugin;
    // Values out of range are clamped, not refused: writing 12 to the first control succeeds and
    // stores 10.
    EXPECT_EQ(plugin.SetFloatParameter(write.control, write.written), ffgl::FF_SUCCESS);
    EXPECT_FLOAT_EQ(plugin.GetFloatParameter(write.control), write.stored);
    EXPECT_STREQ(plugin.GetParameterDisplay(write.control), write.display);
}

// Options are clamped but keep their fraction, and only the display rounds: 2.4 stays 2.4 and
// shows "C" (2), while 2.5 shows "D" (3). Booleans are stored as exactly 0 or 1, and 0.5 still
// counts as off. The text control keeps a number beside its text, so writing 0.7 leaves the
// display at "hello".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParamWrites,
    testing::Values(WriteCase{"float above range", 0, 12.0f, 10.0f, "10.00"},
                    WriteCase{"float below range", 0, 0.1f, 0.2f, "0.20"},
                    WriteCase{"float inside range", 0, 1.5f, 1.5f, "1.50"},
                    WriteCase{"option above last", 1, 7.0f, 4.0f, "E"},
                    WriteCase{"option below zero", 1, -1.0f, 0.0f, "A"},
                    WriteCase{"option kept unrounded", 1, 2.4f, 2.4f, "C"},
                    WriteCase{"option rounds half up", 1, 2.5f, 2.5f, "D"},
                    WriteCase{"bool above half", 2, 0.7f, 1.0f, "On"},
                    WriteCase{"bool at half", 2, 0.5f, 0.0f, "Off"},
                    WriteCase{"colour below zero", 5, -0.1f, 0.0f, "0.00"},
                    WriteCase{"colour above one", 6, 3.0f, 1.0f, "1.00"},
                    WriteCase{"text control takes floats as 0..1", 4, 0.7f, 0.7f, "hello"}),
    [](const testing::TestParamInfo<WriteCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite. Two descriptions that differ only in punctuation would collide:
        // "0..1" becomes "0__1".
        std::string name = info.param.what;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ParamRegistry, RejectsNonFiniteValuesAndUnknownIndices)
{
    TestPlugin plugin;
    // Ordered comparisons with NaN are false, so a plain clamp could let it through. Infinities
    // are refused too, not clamped to the end of the range.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float value : bad) {
        EXPECT_EQ(plugin.SetFloatParameter(plugin.speed, value), ffgl::FF_FAIL);
        // A refused write leaves the earlier value in place, here the default.
        EXPECT_FLOAT_EQ(plugin.floatValue(plugin.speed), 1.5f);
    }
    // With eight parameters, 8 is the first index past the end. Writes to it fail, and reads give
    // 0 or null.
    EXPECT_EQ(plugin.SetFloatParameter(8, 0.5f), ffgl::FF_FAIL);
    EXPECT_EQ(plugin.GetFloatParameter(8), 0.0f);
    EXPECT_EQ(plugin.GetTextParameter(8), nullptr);
    EXPECT_EQ(plugin.GetParameterDisplay(8), nullptr);
}

TEST(ParamRegistry, EventCountsRisingEdgesAndConsumesThemOnce)
{
    TestPlugin plugin;
    // The sequence has two rising edges, at the first 1 and at the 1 after the 0; the repeated 1
    // is none. One consumeEvent takes both, so the second call finds nothing.
    for (float value : {1.0f, 1.0f, 0.0f, 1.0f})
        plugin.SetFloatParameter(plugin.trigger, value);
    EXPECT_TRUE(plugin.consumeEvent(plugin.trigger));
    EXPECT_FALSE(plugin.consumeEvent(plugin.trigger));
    // The value still stands at 1 after being consumed, so it has to fall to 0 before another 1
    // counts as an edge.
    plugin.SetFloatParameter(plugin.trigger, 0.0f);
    plugin.SetFloatParameter(plugin.trigger, 1.0f);
    EXPECT_TRUE(plugin.consumeEvent(plugin.trigger));
    EXPECT_FALSE(plugin.consumeEvent(-1));
    EXPECT_FALSE(plugin.consumeEvent(99));
    // The display follows the held value, which is still 1 although the event has been consumed.
    EXPECT_STREQ(plugin.GetParameterDisplay(plugin.trigger), "On");
}

TEST(ParamRegistry, TextChangesRaiseTheRevisionOnce)
{
    TestPlugin plugin;
    EXPECT_EQ(plugin.textRevision(plugin.caption), 0u);
    EXPECT_EQ(plugin.SetTextParameter(plugin.caption, "hello"), ffgl::FF_SUCCESS);
    EXPECT_EQ(plugin.textRevision(plugin.caption), 0u);   // same as the default
    // Only the first of these two writes differs from the stored text, so the revision rises by
    // one.
    plugin.SetTextParameter(plugin.caption, "world");
    plugin.SetTextParameter(plugin.caption, "world");
    EXPECT_EQ(plugin.textRevision(plugin.caption), 1u);
    // A prefix of the stored text is still a different text; comparing only the new text's length
    // would miss the change.
    plugin.SetTextParameter(plugin.caption, "worl");
    EXPECT_EQ(plugin.textRevision(plugin.caption), 2u);
    // Null is taken as empty text. It replaces "worl" and so counts as a change, whereas the empty
    // string written afterwards matches what is stored.
    plugin.SetTextParameter(plugin.caption, nullptr);
    EXPECT_EQ(plugin.textValue(plugin.caption), "");
    EXPECT_EQ(plugin.textRevision(plugin.caption), 3u);
    plugin.SetTextParameter(plugin.caption, "");
    EXPECT_EQ(plugin.textRevision(plugin.caption), 3u);
    // A known control without text answers with an empty string; null is kept for unknown indices.
    EXPECT_STREQ(plugin.GetTextParameter(plugin.speed), "");
}

TEST(ParamRegistry, LongTextKeepsItsFirst4096Bytes)
{
    TestPlugin plugin;
    std::string text(5000, 'x');
    // Offset 4095 is the last byte kept, so finding the marker at the back shows that the start of
    // the text survived and the cut is exact.
    text[4095] = 'y';
    plugin.SetTextParameter(plugin.caption, text.c_str());
    EXPECT_EQ(plugin.textValue(plugin.caption).size(), 4096u);
    EXPECT_EQ(plugin.textValue(plugin.caption).back(), 'y');
    EXPECT_STREQ(plugin.GetParameterDisplay(plugin.caption), plugin.textValue(plugin.caption).c_str());
}

TEST(ParamRegistry, TextWritesOnOtherKindsFailAndFloatWritesLeaveTextAlone)
{
    TestPlugin plugin;
    // The text setter refuses a numeric control even when the text would read as a number.
    EXPECT_EQ(plugin.SetTextParameter(plugin.speed, "3"), ffgl::FF_FAIL);
    EXPECT_EQ(plugin.SetTextParameter(99, "3"), ffgl::FF_FAIL);
    // The number is clamped to 1 and kept apart from the text, so neither the text nor its
    // revision moves.
    EXPECT_EQ(plugin.SetFloatParameter(plugin.caption, 5.0f), ffgl::FF_SUCCESS);
    EXPECT_FLOAT_EQ(plugin.floatValue(plugin.caption), 1.0f);
    EXPECT_EQ(plugin.textValue(plugin.caption), "hello");
    EXPECT_EQ(plugin.textRevision(plugin.caption), 0u);
}

TEST(ParamRegistry, NegativeValuesDisplayWithTheirSign)
{
    struct SignedPlugin : fx::FxPlugin {
        SignedPlugin()
        {
            // The default equals the lower bound, below zero, so both the clamp and the display
            // have to handle a negative limit.
            declareFloat("Spacing", -0.1f, -0.1f, 0.4f, nullptr);
            finishParameters();
        }
        bool onInitGL() override { return true; }
        void onDeInitGL() override {}
        void onRender(const fx::FrameInfo&) override {}
    } plugin;
    EXPECT_STREQ(plugin.GetParameterDisplay(0), "-0.10");
    EXPECT_FLOAT_EQ(plugin.GetParamInfo(0)->defaultValue, -0.1f);
}

/// An option type of its own, with its labels beside it.
enum class Pace : int32_t { Slow = 0, Steady = 1, Fast = 2 };
// The enum value picks the label by position, so the order here must match Pace: Fast is 2, the
// third label.
constexpr const char* paceLabels[] = {"Slow", "Steady", "Fast"};

/// Controls declared and read through their typed handles.
class TypedPlugin : public fx::FxPlugin {
public:
    // Declaration order fixes the indices: pace 0, tint 1 to 3, lit 4, level 5. The handles carry
    // them, so the tests need no literal numbers.
    TypedPlugin()
    {
        pace = declareOption("Pace", paceLabels, Pace::Steady, nullptr);
        tint = declareColor("Tint", 0.1f, 0.2f, 0.3f, nullptr);
        lit = declareBool("Lit", false, nullptr);
        level = declareFloat("Level", 0.5f, 0.0f, 2.0f, nullptr);
        finishParameters();
    }

    using fx::FxPlugin::value;

    fx::OptionControl<Pace> pace;   ///< option read as Pace
    fx::ColorControl tint;          ///< colour
    fx::SwitchControl lit;          ///< switch
    fx::FloatControl level;         ///< number

protected:
    bool onInitGL() override { return true; }
    void onDeInitGL() override {}
    void onRender(const fx::FrameInfo&) override {}
};

TEST(TypedControls, OptionsReadAsTheirTypeColoursAsOneValue)
{
    TypedPlugin plugin;
    std::vector<std::string> labels;
    for (const ffgl::ParamElement& element : plugin.GetParamInfo(static_cast<uint32_t>(plugin.pace.index))->elements)
        labels.push_back(element.name);
    EXPECT_EQ(labels, (std::vector<std::string>{"Slow", "Steady", "Fast"}));
    EXPECT_EQ(plugin.value(plugin.pace), Pace::Steady);
    plugin.SetFloatParameter(static_cast<uint32_t>(plugin.pace.index), 1.6f);   // rounds to the nearest option
    EXPECT_EQ(plugin.value(plugin.pace), Pace::Fast);
    // Just below one half rounds down to 0, the other side of the rounding rule.
    plugin.SetFloatParameter(static_cast<uint32_t>(plugin.pace.index), 0.49f);
    EXPECT_EQ(plugin.value(plugin.pace), Pace::Slow);

    // The colour starts right after the option, with green and blue at red + 1 and red + 2.
    EXPECT_EQ(plugin.tint.red, plugin.pace.index + 1);
    plugin.SetFloatParameter(static_cast<uint32_t>(plugin.tint.red + 1), 0.9f);
    // Only green was written; the other channels must still hold their defaults when the three are
    // read as one value.
    const fx::Rgb tint = plugin.value(plugin.tint);
    EXPECT_FLOAT_EQ(tint.r, 0.1f);
    EXPECT_FLOAT_EQ(tint.g, 0.9f);
    EXPECT_FLOAT_EQ(tint.b, 0.3f);

    EXPECT_FALSE(plugin.value(plugin.lit));
    plugin.SetFloatParameter(static_cast<uint32_t>(plugin.lit.index), 0.7f);
    EXPECT_TRUE(plugin.value(plugin.lit));
    plugin.SetFloatParameter(static_cast<uint32_t>(plugin.level.index), 5.0f);
    EXPECT_FLOAT_EQ(plugin.value(plugin.level), 2.0f);
}

} // namespace

namespace {

constexpr const char* listExtensions[] = {"txt"};

/// A text and a file control side by side.
class FilePlugin : public fx::FxPlugin {
public:
    FilePlugin()
    {
        words = declareText("Words", "a b", "Names");
        // A file control takes extensions where a text takes its default, so its path starts
        // empty.
        list = declareFile("List", listExtensions, "Names");
        finishParameters();
    }

    using fx::FxPlugin::path;
    using fx::FxPlugin::pathRevision;

    fx::TextControl words;   ///< text
    fx::FileControl list;    ///< file

protected:
    bool onInitGL() override { return true; }
    void onDeInitGL() override {}
    void onRender(const fx::FrameInfo&) override {}
};

TEST(FileControl, DeclaredEmptyWithItsExtensionsAndReadAsAPath)
{
    FilePlugin plugin;
    const auto index = static_cast<uint32_t>(plugin.list.index);
    const ffgl::ParamInfo* info = plugin.GetParamInfo(index);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, ffgl::FF_TYPE_FILE);
    EXPECT_EQ(info->defaultText, "");
    EXPECT_EQ(info->group, "Names");
    ASSERT_EQ(info->fileExtensions.size(), 1u);
    EXPECT_STREQ(info->fileExtensions[0], "txt");
    // The host sends a path through the text setter, so a file parameter has to count as text.
    EXPECT_TRUE(plugin.IsTextParam(index));

    EXPECT_EQ(plugin.path(plugin.list), "");
    // Later checks count from this value, so they do not depend on where the revision starts.
    const uint64_t start = plugin.pathRevision(plugin.list);
    ASSERT_EQ(plugin.SetTextParameter(index, "/shows/names.txt"), ffgl::FF_SUCCESS);
    EXPECT_EQ(plugin.path(plugin.list), "/shows/names.txt");
    EXPECT_STREQ(plugin.GetParameterDisplay(index), "/shows/names.txt");
    EXPECT_EQ(plugin.pathRevision(plugin.list), start + 1);
    // Hosts that send every value every frame send the same path again: no change.
    ASSERT_EQ(plugin.SetTextParameter(index, "/shows/names.txt"), ffgl::FF_SUCCESS);
    EXPECT_EQ(plugin.pathRevision(plugin.list), start + 1);
    // Clearing the path is a change like any other and raises the revision again.
    ASSERT_EQ(plugin.SetTextParameter(index, ""), ffgl::FF_SUCCESS);
    EXPECT_EQ(plugin.path(plugin.list), "");
    EXPECT_EQ(plugin.pathRevision(plugin.list), start + 2);
}

} // namespace
