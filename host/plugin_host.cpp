/*
 * Drives one FFGL plug-in from opening its module to unloading it: reads what the plug-in says
 * about itself, gives it an off-screen framebuffer and viewport, creates an instance, feeds it
 * parameters, beat, time and an input texture, and takes it all down again. Requests funnel
 * through call, which passes them to the module's plugMain and, in strict mode with an output
 * attached, checks the GL context state around them. Progress is held in initialised, glAttached
 * and instance; later steps test these and refuse or do nothing when an earlier step is absent.
 * Setup, parameter and frame failures come back as false with a text in error, while state faults
 * gather in seenViolations. Log lines live outside the class, in one process-wide list behind a
 * mutex.
 */
#include "host/plugin_host.h"

#include "ffgl/function_codes.h"
#include "host/host_gl.h"
#include "host/parameter_assignment.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace host {

namespace {

// Both texts have static storage, so the pointers handed over in FF_SET_HOSTINFO stay valid after
// the call returns.
constexpr const char* hostName = "Qor FX headless host";
// More extensions than any picker shows is a broken count, not a list to walk.
constexpr uint32_t largestExtensionCount = 64;
constexpr const char* hostVersion = "1.0";

// The log function has no context argument, so the lines of every plug-in in the process
// meet here; the plug-in may log from any thread.
std::mutex logMutex;
std::vector<std::string> logLines;
// Atomic rather than guarded by logMutex, because logFromPlugin reads it after it has let go of
// the lock.
std::atomic<bool> echoLogLines{true};

/// Where the plug-in's log lines go: kept for pluginLogLines, and printed to standard error
/// marked as coming from the plug-in.
void FF_CALL logFromPlugin(char* text)
{
    // Building a std::string from a null pointer is undefined, so a null text is logged as an
    // empty line. The copy also means the plug-in's buffer is not needed after this call.
    const std::string line = text != nullptr ? text : "";
    {
        // The lock covers just the append. Printing happens outside it, so a slow standard error
        // does not hold up threads that read or add lines.
        std::lock_guard<std::mutex> lock(logMutex);
        logLines.push_back(line);
    }
    if (echoLogLines.load())
        std::fprintf(stderr, "[plug-in log] %s\n", line.c_str());
}

// Copies up to the terminator and turns null into an empty string. Null is the one special answer
// handled here, so parameterText, parameterDisplay and readFileExtensions compare with FF_FAIL
// before they call it.
std::string copyText(const void* pointer)
{
    return pointer != nullptr ? std::string(static_cast<const char*>(pointer)) : std::string();
}

/// Text of a fixed-size character field that may lack a terminator.
std::string fieldText(const char* field, size_t size)
{
    size_t length = 0;
    // The bound is tested before the character is read. A four-byte field holding "ABCD" with no
    // terminator therefore stops at length 4 without touching the byte behind it.
    while (length < size && field[length] != '\0')
        ++length;
    return std::string(field, length);
}

bool succeeded(ffgl::FFMixed result)
{
    return result.UIntValue == ffgl::FF_SUCCESS;
}

} // namespace

std::vector<std::string> pluginLogLines()
{
    // The list is copied while the lock is held, so the caller can walk its result while plug-in
    // threads go on logging.
    std::lock_guard<std::mutex> lock(logMutex);
    return logLines;
}

void setPluginLogEcho(bool echo)
{
    echoLogLines.store(echo);
}

void clearPluginLogLines()
{
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.clear();
}

std::string functionCodeName(uint32_t code)
{
    const ffgl::FunctionCodeFacts* facts = ffgl::functionCodeFacts(code);
    // A code the table does not know still gets a readable name: 999 would become "function 999".
    return facts != nullptr ? facts->name : "function " + std::to_string(code);
}

PluginHost::~PluginHost()
{
    // No GL calls here: the owner runs unload with the context current. Only
    // the library handle goes, and only when the plug-in was never initialised.
    if (!initialised && instance == nullptr)
        module.close();
}

// The single gate to plugMain for the wrappers below. The answer is returned unchanged even when a
// violation was found; violations are recorded, not turned into failures.
ffgl::FFMixed PluginHost::call(uint32_t code, ffgl::FFMixed input, void* target)
{
    // Without an attached output the checker has been given no framebuffer and viewport to expect,
    // so calls made by a first load run unchecked.
    const bool checking = strict && glAttached;
    // An error the host raised itself must not be blamed on the plug-in.
    if (checking)
        checker.checkErrors("host before " + functionCodeName(code), seenViolations);
    const ffgl::FFMixed result = module.plugMain(code, input, target);
    if (checking) {
        // Counted after the host's own errors were added, so that those alone do not trigger a
        // restore. Just violations found after the plug-in call make the size differ.
        const size_t before = seenViolations.size();
        checker.check(functionCodeName(code), seenViolations);
        // Put the contract state back so that each fault is blamed on the call that made it.
        if (seenViolations.size() != before)
            checker.restore();
    }
    return result;
}

ffgl::FFMixed PluginHost::callWithPointer(uint32_t code, void* input, void* target)
{
    ffgl::FFMixed value;
    value.PointerValue = input;
    return call(code, value, target);
}

ffgl::FFMixed PluginHost::callWithValue(uint32_t code, uint32_t input, void* target)
{
    ffgl::FFMixed value;
    // The pointer member is cleared first because it can be wider than the 32-bit integer.
    // Otherwise a plug-in reading the whole value would see leftover bytes beside the number.
    value.PointerValue = nullptr;
    value.UIntValue = input;
    return call(code, value, target);
}

// Opens the module, then reads identity, initialises, and reads parameters and capabilities, in
// that order. When a step fails the module is closed again and initialised stays false, so the
// same host can try another load.
bool PluginHost::load(const std::string& modulePath, std::string& error)
{
    // A plug-in still loaded is deinstantiated and deinitialised first, so its GL context must be
    // current if it has an instance. An attached output survives, since closeModule leaves the
    // host's GL objects alone.
    closeModule();
    pluginMetadata = PluginMetadata{};
    if (!module.open(modulePath, error))
        return false;
    // Installed before the first plugMain call so that lines logged while the plug-in answers
    // FF_GET_INFO or initialises are kept too. The entry point is optional for a module.
    if (module.setLogCallback != nullptr)
        module.setLogCallback(logFromPlugin);
    // Identity comes before initialisation so that the failure message below can name the plug-in.
    if (!readIdentity(error)) {
        module.close();
        return false;
    }
    if (!succeeded(callWithValue(ffgl::FF_INITIALISE_V2, 0, nullptr))) {
        module.close();
        error = "plug-in " + pluginMetadata.identity.name + " failed FF_INITIALISE_V2";
        return false;
    }
    // Set only after success: closeModule uses it to decide whether FF_DEINITIALISE is due.
    initialised = true;
    readParameters();
    readCapabilities();
    return true;
}

bool PluginHost::readIdentity(std::string& error)
{
    PluginIdentity& identity = pluginMetadata.identity;
    const auto* info = static_cast<const ffgl::PluginInfoStruct*>(callWithValue(ffgl::FF_GET_INFO, 0, nullptr).PointerValue);
    if (info == nullptr) {
        error = "module answers FF_GET_INFO with no plug-in information";
        return false;
    }
    // The texts are copied out of the plug-in's structure, so the metadata stays usable after the
    // module is closed.
    identity.uniqueId = fieldText(info->PluginUniqueID, sizeof info->PluginUniqueID);
    identity.name = fieldText(info->PluginName, sizeof info->PluginName);
    identity.apiMajor = info->APIMajorVersion;
    identity.apiMinor = info->APIMinorVersion;
    identity.pluginType = info->PluginType;
    return true;
}

// Asks for the parameters in index order and appends one entry for each, so an entry's position
// equals its index. checkIndex and the error texts of the setters rely on that.
void PluginHost::readParameters()
{
    std::vector<ParameterInfo>& parameters = pluginMetadata.parameters;
    const uint32_t count = callWithValue(ffgl::FF_GET_NUM_PARAMETERS, 0, nullptr).UIntValue;
    // A refusal arrives in the same field as a count. Taken as a number, it would send the loop
    // through indices that do not exist; here it means no parameters.
    if (count == ffgl::FF_FAIL)
        return;
    for (uint32_t index = 0; index < count; ++index) {
        ParameterInfo parameter;
        parameter.index = index;
        parameter.name = copyText(callWithValue(ffgl::FF_GET_PARAMETER_NAME, index, nullptr).PointerValue);
        parameter.type = callWithValue(ffgl::FF_GET_PARAMETER_TYPE, index, nullptr).UIntValue;
        const ffgl::FFMixed defaultValue = callWithValue(ffgl::FF_GET_PARAMETER_DEFAULT, index, nullptr);
        // The same answer holds either a text pointer or the bits of a float, and the type read
        // just before decides which. Reading a float as a pointer would follow a meaningless
        // address.
        if (isTextType(parameter.type))
            parameter.defaultText = copyText(defaultValue.PointerValue);
        else
            parameter.defaultValue = ffgl::bitsFloat(defaultValue.UIntValue);

        if (parameter.type == ffgl::FF_TYPE_OPTION) {
            const uint32_t elements = callWithValue(ffgl::FF_GET_NUM_PARAMETER_ELEMENTS, index, nullptr).UIntValue;
            // The FF_FAIL test sits in the loop condition, so an option whose element count is
            // refused ends up with an empty list.
            for (uint32_t element = 0; elements != ffgl::FF_FAIL && element < elements; ++element) {
                ffgl::GetParameterElementStruct query{index, element};
                OptionElement option;
                option.name = copyText(callWithPointer(ffgl::FF_GET_PARAMETER_ELEMENT_NAME, &query, nullptr).PointerValue);
                option.value =
                    ffgl::bitsFloat(callWithPointer(ffgl::FF_GET_PARAMETER_ELEMENT_VALUE, &query, nullptr).UIntValue);
                parameter.elements.push_back(option);
            }
        }
        // A plug-in that serves no range has the FFGL default range of 0 to 1.
        parameter.min = 0.0f;
        // Options default to a range over element positions: four elements give 0 to 3. An option
        // without elements falls back to 0 to 1, which also keeps size() - 1 from wrapping around.
        parameter.max = parameter.type == ffgl::FF_TYPE_OPTION && !parameter.elements.empty()
                            ? static_cast<float>(parameter.elements.size() - 1)
                            : 1.0f;
        ffgl::GetRangeStruct range{index, {0.0f, 0.0f}};
        // The plug-in writes its range into the query structure. The defaults set above are
        // replaced only when it reports success, and text parameters are not asked.
        if (!isTextType(parameter.type) && succeeded(callWithPointer(ffgl::FF_GET_RANGE, &range, nullptr))) {
            parameter.min = range.range.min;
            parameter.max = range.range.max;
        }

        // Without an instance: what a new instance starts with. A plug-in older than FFGL 2.1
        // does not answer, and hosts then show the parameter.
        parameter.shownAtStart = callWithValue(ffgl::FF_GET_PARAMETER_VISIBILITY, index, nullptr).UIntValue != 0;

        if (parameter.type == ffgl::FF_TYPE_FILE)
            readFileExtensions(parameter);

        char group[256] = {};
        // One byte less than the buffer is offered. With the array zeroed beforehand, a plug-in
        // that fills all 255 characters without a terminator still leaves a proper string.
        ffgl::GetStringStruct groupQuery{index, {group, sizeof group - 1}};
        if (succeeded(callWithPointer(ffgl::FF_GET_PARAM_GROUP, &groupQuery, nullptr)))
            parameter.group = group;
        parameters.push_back(parameter);
    }
}

void PluginHost::readFileExtensions(ParameterInfo& parameter)
{
    const uint32_t count =
        callWithValue(ffgl::FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, parameter.index, nullptr).UIntValue;
    // A host given a file parameter without extensions may take it for a media file.
    if (count == ffgl::FF_FAIL || count == 0) {
        // Recorded only in strict mode, but the function returns either way and leaves the
        // extension list empty.
        protocolViolation(ffgl::FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, "file parameter " + parameter.name,
                          "declares no extensions for the host's file picker");
        return;
    }
    // Walks at most 64 entries: a claimed count of 100 leads to 64 queries.
    for (uint32_t extension = 0; extension < count && extension < largestExtensionCount; ++extension) {
        ffgl::GetFileParameterExtensionStruct query{parameter.index, extension};
        const void* text = callWithPointer(ffgl::FF_GET_FILE_PARAMETER_EXTENSION, &query, nullptr).PointerValue;
        // FF_FAIL can come back in place of a pointer. It is compared as an integer before
        // copyText would try to read from that address.
        if (text == nullptr || reinterpret_cast<uintptr_t>(text) == ffgl::FF_FAIL) {
            protocolViolation(ffgl::FF_GET_FILE_PARAMETER_EXTENSION, "file parameter " + parameter.name,
                              "answers no text for extension " + std::to_string(extension) + " of " +
                                  std::to_string(count));
            // One missing text does not end the walk; the remaining extensions are still
            // collected.
            continue;
        }
        parameter.fileExtensions.push_back(copyText(text));
    }
}

void PluginHost::readCapabilities()
{
    PluginIdentity& identity = pluginMetadata.identity;
    const auto* extended = static_cast<const ffgl::PluginExtendedInfoStruct*>(
        callWithValue(ffgl::FF_GET_EXTENDED_INFO, 0, nullptr).PointerValue);
    // Extended information is optional. On null or FF_FAIL the fields keep the defaults that load
    // gave them, and hasExtendedInfo tells the two cases apart.
    if (extended != nullptr && reinterpret_cast<uintptr_t>(extended) != ffgl::FF_FAIL) {
        identity.hasExtendedInfo = true;
        identity.versionMajor = extended->PluginMajorVersion;
        identity.versionMinor = extended->PluginMinorVersion;
        identity.description = copyText(extended->Description);
        identity.about = copyText(extended->About);
    }
    PluginCapabilities& capabilities = pluginMetadata.capabilities;
    // Compared with FF_TRUE rather than tested for non-zero, so a refusal by FF_FAIL does not
    // count as support. The two input counts below are stored just as answered.
    capabilities.setTime = callWithValue(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_SET_TIME, nullptr).UIntValue == ffgl::FF_TRUE;
    capabilities.minInputs = callWithValue(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_MINIMUM_INPUT_FRAMES, nullptr).UIntValue;
    capabilities.maxInputs = callWithValue(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_MAXIMUM_INPUT_FRAMES, nullptr).UIntValue;
    capabilities.topLeftOrientation =
        callWithValue(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, nullptr).UIntValue ==
        ffgl::FF_TRUE;
}

bool PluginHost::attachGl(int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "output size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return false;
    }
    // Errors raised by earlier GL work would otherwise turn up in the first check made here.
    ContextStateChecker::clearErrors();
    if (!output.create(width, height, error))
        return false;
    outputViewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    // The expectation is set before restore, because restore puts the context into the state the
    // checker expects.
    checker.expect(output.framebuffer, 0, 0, width, height);
    checker.restore();
    // Set last, once framebuffer and expectation exist, since from here on strict calls are
    // checked against them.
    glAttached = true;
    return true;
}

bool PluginHost::placeOutput(int x, int y, int width, int height, std::string& error)
{
    if (!glAttached || instance != nullptr) {
        error = "the output is placed after attachGl and before instantiate";
        return false;
    }
    // A viewport that touches the edge still fits: on a 1920 wide output, x 960 with width 960
    // reaches exactly 1920 and passes, while x 961 is refused.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > output.width || y + height > output.height) {
        error = "viewport " + std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(x) +
                "," + std::to_string(y) + " does not fit the " + std::to_string(output.width) + "x" +
                std::to_string(output.height) + " framebuffer";
        return false;
    }
    outputViewport = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
                      static_cast<uint32_t>(height)};
    checker.expect(output.framebuffer, x, y, width, height);
    checker.restore();
    return true;
}

bool PluginHost::instantiate(std::string& error)
{
    if (!initialised || !glAttached) {
        error = "the plug-in is instantiated after load and attachGl";
        return false;
    }
    // The plug-in gets a copy through a writable pointer, so whatever it does to the structure
    // leaves outputViewport as it was.
    ffgl::FFGLViewportStruct viewport = outputViewport;
    const ffgl::FFMixed result = callWithPointer(ffgl::FF_INSTANTIATE_GL, &viewport, nullptr);
    // Failure can be reported as a null pointer or as FF_FAIL, so both are ruled out before the
    // value is kept as an instance.
    if (result.PointerValue == nullptr || result.UIntValue == ffgl::FF_FAIL) {
        error = "plug-in " + pluginMetadata.identity.name + " failed FF_INSTANTIATE_GL at " +
                std::to_string(outputViewport.width) + "x" + std::to_string(outputViewport.height);
        return false;
    }
    instance = result.PointerValue;
    // Both are optional for a plug-in; their answers do not matter.
    ffgl::SetHostinfoStruct hostInfo{hostName, hostVersion};
    callWithPointer(ffgl::FF_SET_HOSTINFO, &hostInfo, instance);
    callWithValue(ffgl::FF_CONNECT, 0, instance);
    return true;
}

bool PluginHost::checkIndex(uint32_t index, std::string& error) const
{
    // The instance is tested first, so a setter called too early reports the order of calls rather
    // than a bad index.
    if (instance == nullptr) {
        error = "parameters are set on an instantiated plug-in";
        return false;
    }
    if (index >= pluginMetadata.parameters.size()) {
        error = "parameter index " + std::to_string(index) + " out of range (the plug-in has " +
                std::to_string(pluginMetadata.parameters.size()) + ")";
        return false;
    }
    return true;
}

bool PluginHost::setParameter(uint32_t index, float value, std::string& error)
{
    if (!checkIndex(index, error))
        return false;
    ffgl::SetParameterStruct setting{};
    setting.ParameterNumber = index;
    setting.NewParameterValue.PointerValue = nullptr;
    // The float's bits travel in the integer field; assigning the float itself would convert it
    // and lose the fraction.
    setting.NewParameterValue.UIntValue = ffgl::floatBits(value);
    if (!succeeded(callWithPointer(ffgl::FF_SET_PARAMETER, &setting, instance))) {
        error = "plug-in refused value " + std::to_string(value) + " for \"" + pluginMetadata.parameters[index].name + "\"";
        return false;
    }
    return true;
}

bool PluginHost::setTextParameter(uint32_t index, const std::string& text, std::string& error)
{
    if (!checkIndex(index, error))
        return false;
    ffgl::SetParameterStruct setting{};
    setting.ParameterNumber = index;
    // The structure wants a writable pointer, hence the cast. It points into the caller's string,
    // so it is good only while that string lives unchanged.
    setting.NewParameterValue.PointerValue = const_cast<char*>(text.c_str());
    if (!succeeded(callWithPointer(ffgl::FF_SET_PARAMETER, &setting, instance))) {
        error = "plug-in refused the text for \"" + pluginMetadata.parameters[index].name + "\"";
        return false;
    }
    return true;
}

bool PluginHost::setParameterByName(const std::string& name, const std::string& value, std::string& error)
{
    ParameterAssignment assignment;
    // Name and value are joined, for example to "Speed=0.5", so that the shared parser resolves
    // them against the parameter table. If it fails, the plug-in is not called.
    if (!parseParameterAssignment(pluginMetadata.parameters, name + "=" + value, assignment, error))
        return false;
    return assignment.isText ? setTextParameter(assignment.index, assignment.text, error)
                             : setParameter(assignment.index, assignment.value, error);
}

float PluginHost::parameterValue(uint32_t index)
{
    // Zero is also an ordinary parameter value, so callers who must know the difference should ask
    // instantiated() first.
    if (instance == nullptr)
        return 0.0f;
    const ffgl::FFMixed result = callWithValue(ffgl::FF_GET_PARAMETER, index, instance);
    return ffgl::bitsFloat(result.UIntValue);
}

std::string PluginHost::parameterText(uint32_t index)
{
    if (instance == nullptr)
        return {};
    const ffgl::FFMixed result = callWithValue(ffgl::FF_GET_PARAMETER, index, instance);
    // FF_FAIL is tested before the answer is used as a pointer; copyText would otherwise read from
    // it.
    return result.UIntValue == ffgl::FF_FAIL ? std::string() : copyText(result.PointerValue);
}

std::string PluginHost::parameterDisplay(uint32_t index)
{
    if (instance == nullptr)
        return {};
    const ffgl::FFMixed result = callWithValue(ffgl::FF_GET_PARAMETER_DISPLAY, index, instance);
    return result.UIntValue == ffgl::FF_FAIL ? std::string() : copyText(result.PointerValue);
}

bool PluginHost::sendBeat(float bpm, float barPhase)
{
    if (instance == nullptr)
        return false;
    ffgl::SetBeatinfoStruct beat{bpm, barPhase};
    // False means either no instance or a refusal by the plug-in; there is no error text to tell
    // them apart.
    return succeeded(callWithPointer(ffgl::FF_SET_BEATINFO, &beat, instance));
}

bool PluginHost::sendTime(double seconds)
{
    if (instance == nullptr)
        return false;
    double time = seconds;
    // Time is passed by address because a double does not fit the 32-bit value field.
    return succeeded(callWithPointer(ffgl::FF_SET_TIME, &time, instance));
}

bool PluginHost::resize(int width, int height, std::string& error)
{
    if (instance == nullptr) {
        error = "resize needs an instantiated plug-in";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "output size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive";
        return false;
    }
    // The framebuffer and the checker's expectation change before FF_RESIZE is sent, so the check
    // after that call already compares with the new size. If the plug-in then refuses, the output
    // keeps the new size.
    if (!output.create(width, height, error))
        return false;
    outputViewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    checker.expect(output.framebuffer, 0, 0, width, height);
    checker.restore();
    ffgl::FFGLViewportStruct viewport = outputViewport;
    if (!succeeded(callWithPointer(ffgl::FF_RESIZE, &viewport, instance))) {
        error = "plug-in failed FF_RESIZE to " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

void PluginHost::setInput(const Image& image)
{
    input.upload(image);
}

bool PluginHost::processFrame(std::string& error)
{
    if (instance == nullptr) {
        error = "frames need an instantiated plug-in";
        return false;
    }
    // A zero handle means that no input texture exists yet.
    if (input.record.Handle == 0) {
        error = "frames need an input picture (setInput)";
        return false;
    }
    // Bound anew for each frame, because the caller may have drawn elsewhere since the last one.
    glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
    glViewport(static_cast<GLint>(outputViewport.x), static_cast<GLint>(outputViewport.y),
               static_cast<GLsizei>(outputViewport.width), static_cast<GLsizei>(outputViewport.height));
    // The frame holds a pointer to an array of pointers to texture records. The array and the
    // frame are locals, so they are valid just for the duration of the call.
    ffgl::FFGLTextureStruct* inputs[1] = {&input.record};
    ffgl::ProcessOpenGLStruct frame{};
    frame.numInputTextures = 1;
    frame.inputTextures = inputs;
    frame.HostFBO = output.framebuffer;
    if (!succeeded(callWithPointer(ffgl::FF_PROCESS_OPENGL, &frame, instance))) {
        error = "plug-in failed FF_PROCESS_OPENGL";
        return false;
    }
    return true;
}

void PluginHost::readOutput(Image& image) const
{
    output.read(image);
    // Binds the output again so that the next checked call starts from the framebuffer the checker
    // expects.
    glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
}

void PluginHost::deinstantiate()
{
    if (instance == nullptr)
        return;
    callWithValue(ffgl::FF_DISCONNECT, 0, instance);
    callWithValue(ffgl::FF_DEINSTANTIATE_GL, 0, instance);
    // Cleared so that a second call, such as the one inside closeModule, sends nothing more.
    instance = nullptr;
}

void PluginHost::releaseGl()
{
    if (!glAttached)
        return;
    input.release();
    output.release();
    // Ends the state checks too, since the framebuffer they compare with is gone.
    glAttached = false;
}

void PluginHost::closeModule()
{
    // The instance has to go before FF_DEINITIALISE, and both before the library is closed,
    // because they run code inside it.
    deinstantiate();
    if (initialised)
        callWithValue(ffgl::FF_DEINITIALISE, 0, nullptr);
    initialised = false;
    module.close();
}

void PluginHost::unload()
{
    // The instance goes first, while the output still exists and strict checks still run. After
    // releaseGl, closeModule finds no instance, and FF_DEINITIALISE goes out unchecked.
    deinstantiate();
    releaseGl();
    closeModule();
}

} // namespace host
