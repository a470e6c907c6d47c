#include "render/frame_render.h"

#include "host/host_clock.h"
#include "render/progress_bar.h"

#include <chrono>
#include <thread>

namespace render {

namespace {

/// How long the tool waits for a plug-in to read a file named by a file parameter: a
/// plug-in that looks at its files about once a second has read it by then.
constexpr std::chrono::milliseconds fileSettlingTime{1200};

} // namespace

bool resolveSettings(const std::vector<host::ParameterInfo>& parameters, const std::vector<std::string>& settings,
                     std::vector<host::ParameterAssignment>& assignments, std::string& error)
{
    for (const std::string& setting : settings) {
        host::ParameterAssignment assignment;
        if (!host::parseParameterAssignment(parameters, setting, assignment, error))
            return false;
        assignments.push_back(assignment);
    }
    return true;
}

bool applyAssignments(host::PluginHost& plugin, const std::vector<host::ParameterAssignment>& assignments,
                      std::string& error, bool settleFiles)
{
    bool fileSet = false;
    for (const host::ParameterAssignment& assignment : assignments) {
        const bool set = assignment.isText ? plugin.setTextParameter(assignment.index, assignment.text, error)
                                           : plugin.setParameter(assignment.index, assignment.value, error);
        if (!set)
            return false;
        const std::vector<host::ParameterInfo>& parameters = plugin.metadata().parameters;
        fileSet = fileSet || (assignment.index < parameters.size() &&
                              parameters[assignment.index].type == ffgl::FF_TYPE_FILE && !assignment.text.empty());
    }
    if (!fileSet)
        return true;
    // A plug-in reads a file off the host's thread, starting with the frame that sees its
    // path; one frame and a pause let the first frame that counts show what the file holds.
    if (!plugin.processFrame(error))
        return false;
    if (settleFiles)
        std::this_thread::sleep_for(fileSettlingTime);
    return true;
}

bool renderFrames(host::PluginHost& plugin, const RenderOptions& options, bool everyFrame, bool progress,
                  const FrameHandler& onFrame, std::string& error)
{
    const host::HostClock clock{options.framesPerSecond, options.bpm, options.startSeconds};
    ProgressBar bar(options.frames, progress && !options.quiet);
    for (int frame = 0; frame < options.frames; ++frame) {
        const uint32_t index = static_cast<uint32_t>(frame);
        plugin.sendBeat(clock.bpm, options.barPhase ? clock.barPhaseAt(index) : 0.0f);
        plugin.sendTime(clock.timeAt(index));
        if (!plugin.processFrame(error)) {
            bar.finish();
            error += " at frame " + std::to_string(frame);
            return false;
        }
        if ((everyFrame || frame + 1 == options.frames) && !onFrame(frame, error)) {
            bar.finish();
            return false;
        }
        bar.update(frame + 1);
    }
    bar.finish();
    return true;
}

} // namespace render
