// lettora-render: renders frames of the effect module headless and writes PNG
// files, an MP4 clip through ffmpeg or a labelled contact sheet, lists the
// module's parameters as a host sees them, or writes its thumbnail.

#include "gl/gl_loader.h"
#include "host/camera_stand_in.h"
#include "host/gl_context.h"
#include "host/image_files.h"
#include "host/plugin_host.h"
#include "host/thumbnail_pixels.h"
#include "host/visibility_probe.h"
#include "render/control_table.h"
#include "render/frame_render.h"
#include "render/metadata_listing.h"
#include "render/output_names.h"
#include "render/program_location.h"
#include "render/render_options.h"
#include "render/sheet_render.h"
#include "render/video_pipe.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The output a listing instantiates the plug-in on; it draws no frame there.
constexpr int listingWidth = 64;
constexpr int listingHeight = 36;

enum ExitCode : int {
    exitDone = 0,
    exitFailure = 1,       ///< module, GL, input or output could not be used
    exitBadArgument = 2,   ///< the command line is wrong
    exitViolations = 3,    ///< rendered, but the plug-in broke the context-state contract
};

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "lettora-render: error: %s\n", message.c_str());
    return code;
}

std::string formatStep(double framesPerSecond)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", 1.0 / framesPerSecond);
    return text;
}

/// Ends the process the way a host that quits without removing its effects does: the
/// instance stays alive, the module loaded and its GL context current.
[[noreturn]] void exitWithInstanceAlive(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

/// Prints every violation the strict host saw; the exit status for them (done when none).
int reportViolations(const std::vector<host::StateViolation>& violations)
{
    for (const host::StateViolation& violation : violations)
        std::fprintf(stderr, "lettora-render: contract violation: %s\n", host::describeViolation(violation).c_str());
    if (!violations.empty())
        return fail(exitViolations, std::to_string(violations.size()) + " context-state contract violation(s)");
    return exitDone;
}

/// The parameter table, with when each parameter is shown: a host learns that from an
/// instance, so the loaded plug-in is instantiated and probed first.
int listParameters(host::PluginHost& plugin, bool markdown)
{
    host::PluginMetadata listed = plugin.metadata();
    std::string error;
    const bool probed = plugin.instantiate(error) && host::probeVisibility(plugin, listed.parameters, error);
    plugin.unload();
    if (!probed)
        return fail(exitFailure, error);
    std::string text = render::formatMetadataListing(listed);
    if (markdown && !render::formatControlTable(listed, text, error))
        return fail(exitFailure, error);
    const int status = reportViolations(plugin.violations());
    if (status == exitDone)
        std::fputs(text.c_str(), stdout);
    return status;
}

/// The thumbnail the plug-in hands a host's effect browser, as a PNG; needs no GL.
int writeThumbnail(host::PluginHost& plugin, const std::string& modulePath, const std::string& outputPath)
{
    host::Image thumbnail;
    std::string error;
    const bool read = plugin.load(modulePath, error) && plugin.readThumbnail(thumbnail, error);
    plugin.unload();
    if (!read || !host::writePngFile(outputPath, thumbnail, error))
        return fail(exitFailure, error);
    return reportViolations(plugin.violations());
}

/// Every frame into a numbered PNG, the last one into a PNG, or every frame into an MP4.
bool renderOutput(host::PluginHost& plugin, const render::RenderOptions& options, const std::string& ffmpeg,
                  std::string& error)
{
    host::Image picture;
    render::VideoPipe video;
    if (options.video && !video.open(ffmpeg, options.outputPath, options.width, options.height,
                                     options.framesPerSecond, error))
        return false;
    const bool everyFrame = options.sequence || options.video;
    const bool rendered = render::renderFrames(plugin, options, everyFrame, true,
                                             [&](int frame, std::string& frameError) {
                                                 plugin.readOutput(picture);
                                                 if (options.video)
                                                     return video.write(picture, frameError);
                                                 if (options.thumbnailData)
                                                     return host::writeThumbnailPixelsFile(options.outputPath, picture,
                                                                                           frameError);
                                                 const std::string path =
                                                     options.sequence ? render::sequenceFileName(options.outputPath, frame)
                                                                      : options.outputPath;
                                                 return host::writePngFile(path, picture, frameError);
                                             },
                                             error);
    if (!rendered)
        return false;
    return video.close(error);
}

int run(const render::RenderOptions& options)
{
    std::string ffmpeg;
    if (options.video) {
        ffmpeg = render::findFfmpeg();
        if (ffmpeg.empty())
            return fail(exitFailure, "writing " + options.outputPath +
                                         " needs ffmpeg, which is not on PATH (Debian: apt-get install ffmpeg); "
                                         "a PNG sequence needs nothing: --output frame_%04d.png");
    }
    // The module writes its lines to standard error itself; quiet, the host's echo of
    // its log would only print each of them a second time.
    host::setPluginLogEcho(!options.quiet);
    host::Image input;
    std::string error;
    const bool listing = options.list || options.listMarkdown;
    if (!listing) {
        if (options.inputPath.empty())
            input = host::makeCameraStandIn(options.width, options.height);
        else if (!host::loadImageFile(options.inputPath, input, error))
            return fail(exitFailure, error);
    }
    // The plug-in reads its fixed frame step once, when its first frame runs.
    render::setProcessEnvironment("FXQOR_FIXED_DT", formatStep(options.framesPerSecond));
    // An offline renderer may wait: the frame that sees a font file waits for its face, and
    // the frame that asks for letters beyond a face's atlas for them, so that both show from
    // the first frame rendered (unless the caller says otherwise).
    if (std::getenv("FXQOR_WAIT_FOR_FONT_FILES") == nullptr)
        render::setProcessEnvironment("FXQOR_WAIT_FOR_FONT_FILES", "1");
    if (std::getenv("FXQOR_WAIT_FOR_LETTERS") == nullptr)
        render::setProcessEnvironment("FXQOR_WAIT_FOR_LETTERS", "1");
    const std::string modulePath = options.modulePath.empty() ? render::defaultModulePath() : options.modulePath;

    host::PluginHost plugin;
    plugin.strict = options.strict;
    if (!options.thumbnailPath.empty())
        return writeThumbnail(plugin, modulePath, options.thumbnailPath);

    host::GlContext context;
    if (!context.create(error))
        return fail(exitFailure, "no GL context: " + error);
    if (gl::loadGlFunctions() != 0)
        return fail(exitFailure, "no GL context: the OpenGL 4.1 entry points did not all resolve");
    if (listing) {
        if (!plugin.attachGl(listingWidth, listingHeight, error) || !plugin.load(modulePath, error)) {
            plugin.unload();
            return fail(exitFailure, error);
        }
        const int status = listParameters(plugin, options.listMarkdown);
        context.release();
        return status;
    }
    if (!plugin.attachGl(options.width, options.height, error) || !plugin.load(modulePath, error)) {
        plugin.unload();
        return fail(exitFailure, error);
    }

    std::vector<host::ParameterAssignment> assignments;
    if (!render::resolveSettings(plugin.metadata().parameters, options.settings, assignments, error)) {
        plugin.unload();
        return fail(exitBadArgument, error);
    }

    plugin.setInput(input);
    bool rendered = false;
    if (options.sheet != render::SheetKind::none) {
        host::Image sheet;
        rendered = render::renderSheet(plugin, options, assignments, sheet, error) &&
                   host::writePngFile(options.outputPath, sheet, error);
    } else {
        rendered = plugin.instantiate(error) &&
                   render::applyAssignments(plugin, assignments, error, !options.exitWithInstance) &&
                   renderOutput(plugin, options, ffmpeg, error);
    }
    if (options.exitWithInstance)
        exitWithInstanceAlive(rendered ? exitDone : fail(exitFailure, error));
    const std::string name = plugin.metadata().identity.name;
    plugin.unload();
    const std::vector<host::StateViolation> violations = plugin.violations();
    const std::string renderer = context.describe();
    context.release();
    if (!rendered)
        return fail(exitFailure, error);

    if (!options.quiet) {
        const char* what = options.sheet == render::SheetKind::looks   ? "sheet of the looks, "
                           : options.sheet == render::SheetKind::fonts ? "sheet of the fonts, "
                                                                     : "";
        std::printf("lettora-render: %s%d frame%s of %s at %dx%d, %g fps on %s -> %s\n", what, options.frames,
                    options.frames == 1 ? "" : "s", name.c_str(), options.width, options.height,
                    options.framesPerSecond, renderer.c_str(), options.outputPath.c_str());
    }
    return reportViolations(violations);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = render::commandLineArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    render::RenderOptions options;
    std::string error;
    if (!render::parseRenderOptions(int(arguments.size()), pointers.data(), options, error))
        return fail(exitBadArgument, error);
    if (options.help) {
        std::fputs(render::renderUsage().c_str(), stdout);
        return exitDone;
    }
    return run(options);
}
