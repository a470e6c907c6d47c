// lettora-render: renders frames of the effect module headless and writes PNG
// files, or lists the module's parameters as a host sees them.

#include "gl/gl_loader.h"
#include "host/camera_stand_in.h"
#include "host/gl_context.h"
#include "host/host_clock.h"
#include "host/image_files.h"
#include "host/metadata_listing.h"
#include "host/parameter_assignment.h"
#include "host/plugin_host.h"
#include "host/tools/program_location.h"
#include "host/tools/progress_bar.h"
#include "host/tools/render_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum ExitCode : int {
    exitDone = 0,
    exitFailure = 1,       ///< module, GL, input or output could not be used
    exitBadArgument = 2,   ///< the command line is wrong
    exitViolations = 3,    ///< rendered, but the plug-in broke the context-state contract
};

// Prints the message and hands the code back, so a caller can report and leave in one return
// statement.
int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "lettora-render: error: %s\n", message.c_str());
    return code;
}

std::string formatStep(double framesPerSecond)
{
    // Seventeen significant digits let the double be read back exactly; 60 fps gives
    // 0.016666666666666666.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", 1.0 / framesPerSecond);
    return text;
}

int listParameters(host::PluginHost& plugin)
{
    std::fputs(host::formatMetadataListing(plugin.metadata()).c_str(), stdout);
    plugin.unload();
    return exitDone;
}

/// Renders every frame, writing each one of a sequence or only the last.
bool renderFrames(host::PluginHost& plugin, const host::RenderOptions& options, std::string& error)
{
    const host::HostClock clock{options.framesPerSecond, options.bpm, options.startSeconds};
    host::ProgressBar progress(options.frames, !options.quiet);
    host::Image picture;
    for (int frame = 0; frame < options.frames; ++frame) {
        const uint32_t index = static_cast<uint32_t>(frame);
        // Tempo and time go out before the frame is processed, so each frame is drawn with its own
        // clock values.
        plugin.sendBeat(clock.bpm, clock.barPhaseAt(index));
        plugin.sendTime(clock.timeAt(index));
        if (!plugin.processFrame(error)) {
            // The bar is ended before returning, ahead of the error line the caller prints.
            progress.finish();
            error += " at frame " + std::to_string(frame);
            return false;
        }
        const bool last = frame + 1 == options.frames;
        // Every frame is processed, but pixels are read back only when they will be written. With
        // 60 frames and no sequence, only frame 59 reaches the disk.
        if (options.sequence || last) {
            plugin.readOutput(picture);
            const std::string path =
                options.sequence ? host::sequenceFileName(options.outputPath, frame) : options.outputPath;
            if (!host::writePngFile(path, picture, error)) {
                progress.finish();
                return false;
            }
        }
        progress.update(frame + 1);
    }
    progress.finish();
    return true;
}

int run(const host::RenderOptions& options)
{
    host::Image input;
    std::string error;
    // The input is prepared before any module or GL work, so an unreadable picture fails early.
    // Listing needs no picture.
    if (!options.list) {
        if (options.inputPath.empty())
            input = host::makeCameraStandIn(options.width, options.height);
        else if (!host::loadImageFile(options.inputPath, input, error))
            return fail(exitFailure, error);
    }
    // The plug-in reads its fixed frame step once, when its first frame runs.
    host::setProcessEnvironment("FXQOR_FIXED_DT", formatStep(options.framesPerSecond));
    const std::string modulePath = options.modulePath.empty() ? host::defaultModulePath() : options.modulePath;

    host::PluginHost plugin;
    plugin.strict = options.strict;
    // Listing loads the module without creating a GL context, so it works where none is available.
    if (options.list) {
        if (!plugin.load(modulePath, error))
            return fail(exitFailure, error);
        return listParameters(plugin);
    }

    // The context is declared after the plug-in and is therefore destructed first. That is why the
    // exits after the load attempt unload the plug-in explicitly, while the context still exists.
    host::GlContext context;
    if (!context.create(error))
        return fail(exitFailure, "no GL context: " + error);
    // GL entry points can be resolved only once there is a context, and they must be in place
    // before attachGl.
    if (gl::loadGlFunctions() != 0)
        return fail(exitFailure, "no GL context: the OpenGL 4.1 entry points did not all resolve");
    if (!plugin.attachGl(options.width, options.height, error) || !plugin.load(modulePath, error)) {
        plugin.unload();
        return fail(exitFailure, error);
    }

    // All settings are parsed against the loaded parameter table before an instance is made. A
    // setting that does not parse thus ends with exit code 2, while one the plug-in refuses later
    // ends with 1.
    std::vector<host::ParameterAssignment> assignments;
    for (const std::string& setting : options.settings) {
        host::ParameterAssignment assignment;
        if (!host::parseParameterAssignment(plugin.metadata().parameters, setting, assignment, error)) {
            plugin.unload();
            return fail(exitBadArgument, error);
        }
        assignments.push_back(assignment);
    }

    if (!plugin.instantiate(error)) {
        plugin.unload();
        return fail(exitFailure, error);
    }
    // Applied in command-line order, after instantiation and before the first frame.
    for (const host::ParameterAssignment& assignment : assignments) {
        const bool set = assignment.isText ? plugin.setTextParameter(assignment.index, assignment.text, error)
                                           : plugin.setParameter(assignment.index, assignment.value, error);
        if (!set) {
            plugin.unload();
            return fail(exitFailure, error);
        }
    }
    plugin.setInput(input);
    const bool rendered = renderFrames(plugin, options, error);
    // Copied now, ahead of the unload, for the summary line below.
    const std::string name = plugin.metadata().identity.name;
    plugin.unload();
    // Taken after the unload, so anything recorded up to that point is included.
    const std::vector<host::StateViolation> violations = plugin.violations();
    // The description has to be asked for before the context is destroyed.
    const std::string renderer = context.describe();
    context.destroy();
    // A failed render is reported only after the teardown, and it takes precedence over contract
    // violations.
    if (!rendered)
        return fail(exitFailure, error);

    // Violations go to stderr even with --quiet, which silences only the progress bar and the
    // summary.
    for (const host::StateViolation& violation : violations)
        std::fprintf(stderr, "lettora-render: contract violation: %s\n", host::describeViolation(violation).c_str());
    if (!options.quiet) {
        std::printf("lettora-render: %d frame%s of %s at %dx%d, %g fps on %s -> %s\n", options.frames,
                    options.frames == 1 ? "" : "s", name.c_str(), options.width, options.height,
                    options.framesPerSecond, renderer.c_str(), options.outputPath.c_str());
    }
    // The pictures have already been written at this point; the exit code alone marks the run as
    // faulty.
    if (!violations.empty())
        return fail(exitViolations, std::to_string(violations.size()) + " context-state contract violation(s)");
    return exitDone;
}

} // namespace

int main(int argc, char** argv)
{
    host::RenderOptions options;
    std::string error;
    if (!host::parseRenderOptions(argc, argv, options, error))
        return fail(exitBadArgument, error);
    // Reached only when the whole command line parsed, so --help next to an unknown option still
    // ends with exit code 2.
    if (options.help) {
        std::fputs(host::renderUsage().c_str(), stdout);
        return exitDone;
    }
    return run(options);
}
