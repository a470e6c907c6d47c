#pragma once
// Command line of lettora-render.

#include "render/sheet_plan.h"

#include <string>
#include <vector>

namespace render {

/// Everything the command line chooses.
struct RenderOptions {
    std::string modulePath;                 ///< plug-in module; empty means the one next to the program
    std::string outputPath = "lettora.png"; ///< PNG file, or a %d pattern for a numbered sequence
    bool sequence = false;                  ///< outputPath holds a frame-number pattern
    bool video = false;                     ///< outputPath is an MP4, encoded by ffmpeg
    bool thumbnailData = false;             ///< outputPath ends in .pixels: raw thumbnail values, not a PNG
    SheetKind sheet = SheetKind::none;      ///< draw a contact sheet instead of plain frames
    int frames = 1;                         ///< frames to render
    double framesPerSecond = 60.0;          ///< frame rate and the plug-in's fixed step
    int width = 1920;                       ///< output width (of one cell for a sheet)
    int height = 1080;                      ///< output height (of one cell for a sheet)
    float bpm = 120.0f;                     ///< host tempo
    bool barPhase = true;                   ///< send a moving bar phase with the tempo (else always 0)
    double startSeconds = 0.0;              ///< host time of the first frame
    std::vector<std::string> settings;      ///< "NAME=VALUE" in command-line order
    std::vector<SheetCellPlan> cells;       ///< the cells of a sheet of cells (--cell, --cell-set)
    std::string inputPath;                  ///< input picture; empty means the built-in stand-in
    bool list = false;                      ///< print the parameter table instead of rendering
    bool listMarkdown = false;              ///< print the README's control table instead of rendering
    std::string thumbnailPath;              ///< write the plug-in's thumbnail to this PNG instead of rendering
    bool strict = true;                     ///< check the context-state contract after every call
    bool quiet = false;                     ///< no progress bar and no summary line
    bool exitWithInstance = false;          ///< end the process after the frames with the instance alive
    bool help = false;                      ///< print usage and stop
};

/// Parses argv[1..]; on failure `error` is one line naming the bad argument.
bool parseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error);

/// The usage text.
std::string renderUsage();

} // namespace render
