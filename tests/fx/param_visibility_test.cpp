// Controls the host shows only for one value of another control: visibility
// from the declared rules, events for every flip, and a queue that hands out
// one event per control and forgets only what it handed out.
#include "fx/fx_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// An effect whose "Rate" shows only in mode B, and whose colour shows only in mode C with "Glow" on.
class RuledPlugin : public fx::FxPlugin {
public:
    RuledPlugin()
    {
        mode = declareOption("Mode", {"A", "B", "C"}, 0, nullptr).index;
        rate = declareFloat("Rate", 1.5f, 0.2f, 10.0f, nullptr).index;
        glow = declareBool("Glow", false, nullptr).index;
        colour = declareColor("Glow Colour", 0.1f, 0.2f, 0.3f, nullptr).red;
        showOnlyWhile({mode, 1, rate, 1});
        showOnlyWhile({mode, 2, colour, 3});
        showOnlyWhile({glow, 1, colour, 3});
        finishParameters();
    }

    int mode = -1;     ///< Option A, B, C
    int rate = -1;     ///< Float, shown in mode B
    int glow = -1;     ///< Bool
    int colour = -1;   ///< colour, shown in mode C with Glow on

    /// Indices of the controls shown now.
    std::vector<uint32_t> shownControls() const
    {
        std::vector<uint32_t> shown;
        for (uint32_t index = 0; index < GetNumParams(); ++index) {
            if (GetParamVisibility(index))
                shown.push_back(index);
        }
        return shown;
    }

    /// Takes up to `capacity` events.
    std::vector<ffgl::ParamEvent> take(uint32_t capacity)
    {
        std::vector<ffgl::ParamEvent> events(capacity + 1, ffgl::ParamEvent{99, 0});
        events.resize(TakeParamEvents(events.data(), capacity));
        return events;
    }

protected:
    bool onInitGL() override { return true; }
    void onDeInitGL() override {}
    void onRender(const fx::FrameInfo&) override {}
};

std::vector<uint32_t> parametersOf(const std::vector<ffgl::ParamEvent>& events)
{
    std::vector<uint32_t> parameters;
    for (const ffgl::ParamEvent& event : events) {
        EXPECT_EQ(event.eventFlags, ffgl::FF_EVENT_FLAG_VISIBILITY) << "parameter " << event.ParameterNumber;
        parameters.push_back(event.ParameterNumber);
    }
    return parameters;
}

TEST(ParamVisibility, StartsFromTheDefaultsWithNothingQueued)
{
    RuledPlugin plugin;
    EXPECT_EQ(plugin.shownControls(), (std::vector<uint32_t>{0, 2}));
    EXPECT_FALSE(plugin.GetParamVisibility(99));
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 0u);
    // The host interface pushes every default through the setters when it instantiates.
    for (uint32_t index = 0; index < plugin.GetNumParams(); ++index)
        plugin.SetFloatParameter(index, plugin.GetParamInfo(index)->defaultValue);
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 0u);
    EXPECT_EQ(plugin.shownControls(), (std::vector<uint32_t>{0, 2}));
}

TEST(ParamVisibility, EachFlipQueuesOneEventPerControl)
{
    RuledPlugin plugin;
    ASSERT_EQ(plugin.SetFloatParameter(plugin.mode, 1.0f), ffgl::FF_SUCCESS);
    EXPECT_TRUE(plugin.GetParamVisibility(plugin.rate));
    ASSERT_EQ(plugin.GetPendingParamEventCount(), 1u);
    // Choosing the same mode again flips nothing; a value that rounds to it neither.
    plugin.SetFloatParameter(plugin.mode, 1.0f);
    plugin.SetFloatParameter(plugin.mode, 1.4f);
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 1u);
    // Hidden and shown again before the host asks: still one event, flags OR-ed.
    plugin.SetFloatParameter(plugin.mode, 0.0f);
    plugin.SetFloatParameter(plugin.mode, 0.6f);
    EXPECT_TRUE(plugin.GetParamVisibility(plugin.rate));
    EXPECT_EQ(parametersOf(plugin.take(8)), (std::vector<uint32_t>{1}));
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 0u);
    EXPECT_TRUE(plugin.take(8).empty());
}

TEST(ParamVisibility, ControlsUnderSeveralRulesShowOnlyWhenAllAreMet)
{
    RuledPlugin plugin;
    plugin.SetFloatParameter(plugin.glow, 1.0f);
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 0u) << "mode A still hides the colour";
    plugin.SetFloatParameter(plugin.mode, 2.0f);
    EXPECT_EQ(plugin.shownControls(), (std::vector<uint32_t>{0, 2, 3, 4, 5}));
    EXPECT_EQ(parametersOf(plugin.take(8)), (std::vector<uint32_t>{3, 4, 5}));
    plugin.SetFloatParameter(plugin.glow, 0.0f);
    EXPECT_EQ(plugin.shownControls(), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(parametersOf(plugin.take(8)), (std::vector<uint32_t>{3, 4, 5}));
}

TEST(ParamVisibility, ASmallArrayTakesTheLowestControlsAndLeavesTheRest)
{
    RuledPlugin plugin;
    plugin.SetFloatParameter(plugin.glow, 1.0f);
    plugin.SetFloatParameter(plugin.mode, 2.0f);
    ASSERT_EQ(plugin.GetPendingParamEventCount(), 3u);
    EXPECT_TRUE(plugin.take(0).empty());
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 3u);
    EXPECT_EQ(parametersOf(plugin.take(2)), (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 1u);
    // A flip of another control meanwhile joins the queue in index order.
    plugin.SetFloatParameter(plugin.mode, 1.0f);
    EXPECT_EQ(parametersOf(plugin.take(2)), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(parametersOf(plugin.take(2)), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 0u);
}

TEST(ParamVisibility, HiddenControlsKeepTheirValuesAndTakeWrites)
{
    RuledPlugin plugin;
    ASSERT_FALSE(plugin.GetParamVisibility(plugin.rate));
    EXPECT_EQ(plugin.SetFloatParameter(plugin.rate, 12.0f), ffgl::FF_SUCCESS);
    EXPECT_FLOAT_EQ(plugin.GetFloatParameter(plugin.rate), 10.0f);
    EXPECT_EQ(std::string(plugin.GetParameterDisplay(plugin.rate)), "10.00");
    EXPECT_EQ(plugin.SetFloatParameter(plugin.colour + 1, 0.75f), ffgl::FF_SUCCESS);
    EXPECT_EQ(plugin.GetPendingParamEventCount(), 0u);
    plugin.SetFloatParameter(plugin.mode, 1.0f);
    EXPECT_FLOAT_EQ(plugin.GetFloatParameter(plugin.rate), 10.0f);
    plugin.SetFloatParameter(plugin.mode, 0.0f);
    EXPECT_FLOAT_EQ(plugin.GetFloatParameter(plugin.rate), 10.0f);
    EXPECT_FLOAT_EQ(plugin.GetFloatParameter(plugin.colour + 1), 0.75f);
}

} // namespace
