#pragma once
// Command line of lettora-render.

#include <string>
#include <vector>

namespace host {

/// Everything the command line chooses.
struct RenderOptions {
    std::string modulePath;                 ///< plug-in module; empty means the one next to the program
    std::string outputPath = "lettora.png"; ///< PNG file, or a %d pattern for a numbered sequence
    bool sequence = false;                  ///< outputPath holds a frame-number pattern
    int frames = 1;                         ///< frames to render
    double framesPerSecond = 60.0;          ///< frame rate and the plug-in's fixed step
    int width = 1920;                       ///< output width
    int height = 1080;                      ///< output height
    float bpm = 120.0f;                     ///< host tempo
    double startSeconds = 0.0;              ///< host time of the first frame
    std::vector<std::string> settings;      ///< "NAME=VALUE" in command-line order
    std::string inputPath;                  ///< input picture; empty means the built-in stand-in
    bool list = false;                      ///< print the parameter table instead of rendering
    bool strict = true;                     ///< check the context-state contract after every call
    bool quiet = false;                     ///< no progress bar and no summary line
    bool help = false;                      ///< print usage and stop
};

/// Parses argv[1..]; on failure `error` is one line naming the bad argument.
bool parseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error);

/// The usage text.
std::string renderUsage();

/// The file name of frame `frame` in a sequence pattern ("out_%04d.png" and 7 give "out_0007.png").
std::string sequenceFileName(const std::string& pattern, int frame);

} // namespace host
