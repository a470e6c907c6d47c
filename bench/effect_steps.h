#pragma once
// The effect built into the benchmark itself, so that the steps of a frame
// can be timed one by one: each step is finished (glFinish) before the next
// starts, and its wall and processor time (every thread, llvmpipe's
// included) is added up. Runs on the current context.

#include "host/parameter_assignment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace benchfx {

/// Wall and processor time of one step, summed over frames.
struct StepCost {
    double wall = 0;   ///< seconds
    double cpu = 0;    ///< processor seconds of every thread
};

/// The steps of the effect's frames.
struct FrameSteps {
    int frames = 0;          ///< frames summed
    StepCost font;           ///< choosing and loading the face ("Font")
    StepCost prepare;        ///< measuring, fitting, placing, uploading and planning the letters
    StepCost background;     ///< pass 1, "nc_out"
    StepCost letters;        ///< pass 2, "nc_text"
    StepCost mix;            ///< pass 3, "nc_mix", when "Mix" is below 0.999
    int64_t glyphDraws = 0;        ///< draw calls of the letter pass (a cut glyph takes one per rectangle)
    int64_t backgroundDraws = 0;   ///< draw calls of the background pass
    int64_t glyphPixels = 0;       ///< pixels in the letter pass's scissor rectangles and whole glyph quads
    int64_t backgroundPixels = 0;  ///< pixels in the background pass's rectangles (they may overlap) or the output
};

/// The output and input an in-process effect draws with.
struct StepsSetup {
    int width = 1920;                     ///< output size, pixels
    int height = 1080;                    ///< ...
    uint32_t inputTexture = 0;            ///< input texture (GL name), width x height
    std::vector<host::ParameterAssignment> settings;   ///< parameter values applied before the first frame
};

/// Per-frame costs of the steps with trimmed and with whole shading, `frames`
/// each, interleaved in rounds after a warm-up.
bool measurePassCosts(const StepsSetup& setup, int frames, FrameSteps& trimmed, FrameSteps& whole,
                      std::string& error);

/// The first frame of a new in-process instance, split into its parts.
struct FirstFrameParts {
    std::vector<std::string> programNames;   ///< each program and what draws with it
    std::vector<StepCost> compileAndLink;    ///< each program built on its own, as onInitGL builds it
    StepCost initGl;                         ///< GL initialisation, trimmed plan: its three programs, the mesh
    StepCost upload;                         ///< face 0's atlas uploaded without mipmaps
    StepCost mipmaps;                        ///< its mipmaps generated
    FrameSteps first;                        ///< the instance's first frame (face already decoded)
    FrameSteps second;                       ///< the frame after it
};

/// Measures the parts of a new instance's first frame: its programs built one
/// by one, face 0's atlas uploaded and given mipmaps, then a new instance's
/// initialisation and first two frames. Face 0 is decoded first if it is not
/// yet (measureFaceDecoding times that).
bool measureFirstFrame(const StepsSetup& setup, FirstFrameParts& parts, std::string& error);

/// Decoding each of the twelve atlases once, and setting up its glyph cells, in this process.
struct FaceCosts {
    std::string name;   ///< the face's own name
    StepCost decode;    ///< the atlas decoded
    StepCost cells;     ///< its glyph cells set up
};

/// Decodes every face not yet decoded in this process (each once).
std::vector<FaceCosts> measureFaceDecoding();

} // namespace benchfx
