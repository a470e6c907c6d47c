#pragma once
// A small effect for framework tests: declares one control of each kind and
// records what its hooks saw.

#include "fx/fx_plugin.h"

#include <vector>

namespace fxtest {

/// Effect with one control of every kind and hooks that record their calls.
class TestPlugin : public fx::FxPlugin {
public:
    TestPlugin()
    {
        speed = declareFloat("Speed", 1.5f, 0.2f, 10.0f, "Motion").index;
        shape = declareOption("Shape", {"A", "B", "C", "D", "E"}, 1, "Motion").index;
        enabled = declareBool("Enabled", true, nullptr).index;
        trigger = declareEvent("Trigger", "Motion").index;
        caption = declareText("Caption", "hello", "Words").index;
        tint = declareColor("Inside Dark", 0.1f, 0.2f, 0.3f, "Colours").red;
        finishParameters();
    }

    using fx::FxPlugin::consumeEvent;
    using fx::FxPlugin::floatValue;
    using fx::FxPlugin::textRevision;
    using fx::FxPlugin::textValue;

    int speed = -1;     ///< Float 0.2 to 10
    int shape = -1;     ///< Option with 5 labels
    int enabled = -1;   ///< Bool
    int trigger = -1;   ///< Event
    int caption = -1;   ///< Text
    int tint = -1;      ///< colour, red channel

    bool initResult = true;             ///< what onInitGL answers
    int initCalls = 0;                  ///< onInitGL calls
    int deInitCalls = 0;                ///< onDeInitGL calls
    std::vector<fx::FrameInfo> frames;  ///< every frame handed to onRender
    bool leaveBlendOn = false;          ///< onRender switches premultiplied blending on and binds unit 2

protected:
    bool onInitGL() override
    {
        ++initCalls;
        return initResult;
    }

    void onDeInitGL() override { ++deInitCalls; }

    void onRender(const fx::FrameInfo& frame) override
    {
        frames.push_back(frame);
        if (leaveBlendOn) {
            drawState.blendPremultipliedOver();
            drawState.bindTexture(2, frame.inputTexture);
        }
    }
};

} // namespace fxtest
