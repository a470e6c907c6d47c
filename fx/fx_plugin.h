#pragma once
// Framework base of the family's effects: declares typed controls, runs the
// frame loop (validation, timing, beat clock) and hands each frame to the
// effect's render hook between the draw state's begin and end.

#include "ffgl/ffgl_plugin.h"
#include "fx/beat_clock.h"
#include "fx/controls.h"
#include "fx/frame_info.h"
#include "gl/draw_state.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace fx {

/// Base class of an effect: parameter registry, frame loop and the three effect hooks.
class FxPlugin : public ffgl::CFFGLPlugin {
public:
    FxPlugin();
    ~FxPlugin() override = default;

    ffgl::FFResult InitGL(const ffgl::FFGLViewportStruct* viewport) override;
    ffgl::FFResult DeInitGL() override;
    ffgl::FFResult ProcessOpenGL(ffgl::ProcessOpenGLStruct* frame) override;
    ffgl::FFResult SetTime(double time) override;
    void SetBeatInfo(float bpm, float barPhase) override;

    ffgl::FFResult SetFloatParameter(uint32_t index, float value) override;
    ffgl::FFResult SetTextParameter(uint32_t index, const char* text) override;
    float GetFloatParameter(uint32_t index) override;
    char* GetTextParameter(uint32_t index) override;
    char* GetParameterDisplay(uint32_t index) override;
    bool GetParamVisibility(uint32_t index) const override;
    uint32_t GetPendingParamEventCount() const override;
    uint32_t TakeParamEvents(ffgl::ParamEvent* events, uint32_t capacity) override;

protected:
    /// Creates the effect's GL resources; false fails the GL initialisation.
    virtual bool onInitGL() = 0;
    /// Releases every GL resource of the effect; also runs after a failed onInitGL.
    virtual void onDeInitGL() = 0;
    /// Draws one frame into the host's framebuffer.
    virtual void onRender(const FrameInfo& frame) = 0;

    FloatControl declareFloat(const char* name, float defaultValue, float min, float max, const char* group);
    /// An option whose labels are known only at run time (a table's rows), read as their index.
    OptionControl<int> declareOption(const char* name, const std::vector<std::string>& labels, int defaultIndex,
                                     const char* group);
    /// An option read as `Option`: label i is the option of value i.
    template <typename Option, std::size_t Count>
    OptionControl<Option> declareOption(const char* name, const char* const (&labels)[Count], Option defaultOption,
                                        const char* group)
    {
        const std::vector<std::string> labelTexts(std::begin(labels), std::end(labels));
        return {declareOption(name, labelTexts, static_cast<int>(defaultOption), group).index};
    }
    SwitchControl declareBool(const char* name, bool defaultValue, const char* group);
    EventControl declareEvent(const char* name, const char* group);
    TextControl declareText(const char* name, const char* defaultText, const char* group);
    /// A file the host's picker offers with `extensions` (without the dot, e.g. "txt"; texts
    /// of static storage, since the host keeps them); empty by default, read as its path.
    template <std::size_t Count>
    FileControl declareFile(const char* name, const char* const (&extensions)[Count], const char* group)
    {
        return declareFile(name, std::vector<const char*>(std::begin(extensions), std::end(extensions)), group);
    }
    FileControl declareFile(const char* name, std::vector<const char*> extensions, const char* group);
    /// Declares three controls (red, "_green", "_blue") for one colour.
    ColorControl declareColor(const char* name, float red, float green, float blue, const char* group);
    /// Shows the rule's controls only while its decider selects its option (with several
    /// rules on one control, only while all of them do); declared before finishParameters.
    void showOnlyWhile(const VisibilityRule& rule);
    /// Closes the declarations and sets each control's visibility from its default;
    /// called once after the last one.
    void finishParameters();

    /// Stored value of a control.
    float floatValue(int index) const { return values[index]; }
    /// Stored text of a control.
    const std::string& textValue(int index) const { return texts[index]; }
    /// Number of accepted changes of a text control.
    uint64_t textRevision(int index) const { return textRevisions[index]; }
    /// True once for any number of triggers of an event control since the last call.
    bool consumeEvent(int index);

    /// The typed readers the effect uses.
    float value(FloatControl control) const { return values[control.index]; }
    bool value(SwitchControl control) const { return switchOn(values[control.index]); }
    template <typename Option>
    Option value(OptionControl<Option> control) const
    {
        return static_cast<Option>(optionIndex(values[control.index]));
    }
    Rgb value(ColorControl control) const
    {
        return Rgb{values[control.red], values[control.red + 1], values[control.red + 2]};
    }
    const std::string& text(TextControl control) const { return texts[control.index]; }
    uint64_t textRevision(TextControl control) const { return textRevisions[control.index]; }
    bool consumeEvent(EventControl control) { return consumeEvent(control.index); }
    const std::string& path(FileControl control) const { return texts[control.index]; }
    uint64_t pathRevision(FileControl control) const { return textRevisions[control.index]; }
    /// Shows `text` as the file control's display text (e.g. what the file turned out to
    /// hold) instead of its path, until the path changes; empty shows the path again.
    void setFileDisplay(FileControl control, const std::string& text) { fileDisplays[control.index] = text; }

    /// Draw state of this instance: vertex array, host framebuffer, units, blending.
    gl::DrawState drawState;

private:
    /// Appends a control's description and its stored value, starting at the description's
    /// default; the one path every declare function takes.
    int declare(ffgl::ParamInfo info);
    /// Whether every condition on the control is met by the current values.
    bool meetsVisibilityRules(int index) const;
    /// Re-evaluates the controls whose visibility `decider` decides; each flip queues an event.
    void updateVisibility(int decider);

    std::vector<float> values;               ///< stored values
    std::vector<std::string> texts;          ///< stored texts (controls that travel as text)
    std::vector<uint64_t> textRevisions;     ///< accepted text changes per control
    std::vector<int32_t> eventCounts;        ///< triggers received per control
    std::vector<int32_t> consumedEvents;     ///< triggers already consumed per control
    std::vector<std::string> displayTexts;   ///< last display text per control
    std::vector<std::string> fileDisplays;   ///< a file control's display instead of its path; empty shows the path
    std::vector<uint8_t> shown;              ///< 1 while the host shows the control in its panel
    std::vector<uint64_t> pendingEvents;     ///< event flags per control not yet taken by the host

    bool glReady = false;        ///< InitGL completed successfully
    bool effectReady = false;    ///< onInitGL succeeded and onDeInitGL has not run since
    double time = 0.0;           ///< sum of all frame steps, seconds
    double lastClock = -1.0;     ///< clock at the previous frame; negative when none
    BeatClock beatClock;         ///< tempo, bar phase and beat position
    uint32_t frameCount = 0;     ///< frames processed
};

} // namespace fx
