#pragma once
// A headless FFGL host: drives one plug-in module through the same calls, in
// the same order, as a VJ application does, rendering into its own
// framebuffer. In strict mode every call into the plug-in is followed by a
// check of the context-state contract, and the answers to the thumbnail and
// parameter event calls are checked against the ABI.

#include "ffgl/ffgl_abi.h"
#include "host/context_state_check.h"
#include "host/image.h"
#include "host/input_texture.h"
#include "host/plugin_metadata.h"
#include "host/plugin_module.h"
#include "host/render_target.h"

#include <string>
#include <vector>

namespace host {

/// One plug-in module with at most one GL instance, hosted off-screen.
///
/// Order of use: `load` (module, identity, FF_INITIALISE_V2, metadata);
/// with a GL context current and the entry points loaded, `attachGl`
/// (output framebuffer) and `instantiate`; then per frame `sendBeat`,
/// `sendTime`, parameter setters and `processFrame`, `readOutput`; finally
/// `deinstantiate`, `releaseGl` and `unload`. `unload` also runs the missing
/// steps before it.
class PluginHost {
public:
    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    /// Check the context-state contract after every call into the plug-in (needs `attachGl`).
    bool strict = true;

    /// Loads the module, reads its identity, initialises it and reads its metadata.
    bool load(const std::string& modulePath, std::string& error);
    /// Identity, capabilities and parameter table read by `load`.
    const PluginMetadata& metadata() const { return pluginMetadata; }

    /// Creates the output framebuffer of the given size and binds it; the context must be current.
    bool attachGl(int width, int height, std::string& error);
    /// Hands the plug-in only part of the framebuffer, as hosts that compose
    /// several layers in one framebuffer do: the viewport from (x, y) of the
    /// given size, inside the framebuffer. Before `instantiate`; `attachGl` and
    /// `resize` hand over the whole framebuffer again.
    bool placeOutput(int x, int y, int width, int height, std::string& error);
    /// FF_INSTANTIATE_GL with the output viewport, then FF_SET_HOSTINFO and FF_CONNECT.
    bool instantiate(std::string& error);
    /// True between a successful `instantiate` and `deinstantiate`.
    bool instantiated() const { return instance != nullptr; }

    /// FF_SET_PARAMETER with a float value; `error` names the parameter on failure.
    bool setParameter(uint32_t index, float value, std::string& error);
    /// FF_SET_PARAMETER of a text or file parameter, by pointer.
    bool setTextParameter(uint32_t index, const std::string& text, std::string& error);
    /// Sets a parameter by name from user text (numbers, option labels, on/off, texts).
    bool setParameterByName(const std::string& name, const std::string& value, std::string& error);
    /// FF_GET_PARAMETER as a float (0 when the plug-in refuses).
    float parameterValue(uint32_t index);
    /// FF_GET_PARAMETER of a text parameter (empty when the plug-in answers null).
    std::string parameterText(uint32_t index);
    /// FF_GET_PARAMETER_DISPLAY (empty when the plug-in answers null).
    std::string parameterDisplay(uint32_t index);

    /// FF_GET_THUMBNAIL as a host reads it: the size with no buffer, then the pixels;
    /// in strict mode a write past the announced size is a violation.
    bool readThumbnail(Image& image, std::string& error);
    /// FF_GET_PARAMETER_VISIBILITY of the instance: 1 shown, 0 hidden, -1 refused.
    int parameterVisibility(uint32_t index);
    /// FF_GET_PARAMETER_EVENTS with no array: how many parameters have events pending
    /// (nothing is taken); false when the plug-in refuses.
    bool pendingParameterEvents(uint32_t& count);
    /// FF_GET_PARAMETER_EVENTS into an array of `capacity` events; `events` gets what the
    /// plug-in wrote. False when the plug-in refuses or claims more than the capacity.
    bool takeParameterEvents(uint32_t capacity, std::vector<ffgl::ParamEvent>& events);
    /// Takes every pending event through an array of `capacity`, asking again until none is
    /// left. In strict mode it also checks the queue: the count it announced is what it hands
    /// out, each parameter at most once and with a flag, and a call without an instance fails.
    bool drainParameterEvents(uint32_t capacity, std::vector<ffgl::ParamEvent>& events);

    /// FF_SET_BEATINFO.
    bool sendBeat(float bpm, float barPhase);
    /// FF_SET_TIME with host time in seconds.
    bool sendTime(double seconds);
    /// Recreates the output framebuffer at the new size and sends FF_RESIZE.
    bool resize(int width, int height, std::string& error);

    /// Uploads the picture the plug-in gets as input 0.
    void setInput(const Image& image);
    /// Binds the output framebuffer and viewport and calls FF_PROCESS_OPENGL with the input texture.
    bool processFrame(std::string& error);
    /// Reads the output framebuffer back, first row at the top.
    void readOutput(Image& image) const;
    /// The host framebuffer the plug-in draws into (0 before `attachGl`), for drawing beside the plug-in.
    uint32_t outputFramebuffer() const { return output.framebuffer; }
    /// The GL texture of input 0 (0 before `setInput`).
    uint32_t inputTexture() const { return input.record.Handle; }

    /// FF_DISCONNECT and FF_DEINSTANTIATE_GL (context current).
    void deinstantiate();
    /// Deletes the host's own GL objects (context current).
    void releaseGl();
    /// FF_DEINITIALISE and unloading; runs `deinstantiate` and `releaseGl` first when needed.
    void unload();

    /// Every violation seen since `load` or the last `clearViolations`: of the context-state
    /// contract, and of the thumbnail and event answers.
    const std::vector<StateViolation>& violations() const { return seenViolations; }
    /// Forgets the violations seen so far.
    void clearViolations() { seenViolations.clear(); }

private:
    ffgl::FFMixed call(uint32_t code, ffgl::FFMixed input, void* target);
    ffgl::FFMixed callWithPointer(uint32_t code, void* input, void* target);
    ffgl::FFMixed callWithValue(uint32_t code, uint32_t input, void* target);
    bool readIdentity(std::string& error);
    void readParameters();
    /// Reads a file parameter's extensions (codes 43 and 44); strictly, none is a violation.
    void readFileExtensions(ParameterInfo& parameter);
    void readCapabilities();
    bool checkIndex(uint32_t index, std::string& error) const;
    void protocolViolation(uint32_t code, const std::string& item, const std::string& detail);
    void closeModule();

    PluginModule module;                        ///< the loaded library
    bool initialised = false;                   ///< FF_INITIALISE_V2 succeeded, FF_DEINITIALISE not yet sent
    void* instance = nullptr;                   ///< instance pointer from FF_INSTANTIATE_GL
    PluginMetadata pluginMetadata;              ///< read by load
    bool glAttached = false;                    ///< output framebuffer exists, state checks possible
    RenderTarget output;                        ///< the plug-in's output framebuffer
    ffgl::FFGLViewportStruct outputViewport{};  ///< the part of it handed to the plug-in
    InputTexture input;                         ///< input 0
    ContextStateChecker checker;                ///< the contract check
    std::vector<StateViolation> seenViolations; ///< collected by strict mode
};

/// The FFGL name of a function code, e.g. "FF_PROCESS_OPENGL".
std::string functionCodeName(uint32_t code);

/// Every line the plug-ins have sent to the host's log function in this process, in order.
std::vector<std::string> pluginLogLines();

/// Forgets the log lines received so far.
void clearPluginLogLines();
/// Whether the plug-in's log lines are also printed to standard error, marked "[plug-in log]"
/// (on by default). The module writes each line to standard error itself, so a quiet tool
/// turns the echo off and each line appears once.
void setPluginLogEcho(bool echo);

} // namespace host
