#pragma once
// Driving the plug-in through frames the way a host's transport does, and
// applying the user's parameter settings.

#include "host/parameter_assignment.h"
#include "host/plugin_host.h"
#include "render/render_options.h"

#include <functional>
#include <string>
#include <vector>

namespace render {

/// Called with a frame's number after it was drawn; reads the output if it wants it.
using FrameHandler = std::function<bool(int frame, std::string& error)>;

/// Turns "NAME=VALUE" settings into values to send, checked against the module's table.
bool resolveSettings(const std::vector<host::ParameterInfo>& parameters, const std::vector<std::string>& settings,
                     std::vector<host::ParameterAssignment>& assignments, std::string& error);

/// Sends the values to the instantiated plug-in, in order; after a file parameter was given
/// a path, draws one frame and, when `settleFiles`, waits a moment, so that the plug-in has
/// read the file.
bool applyAssignments(host::PluginHost& plugin, const std::vector<host::ParameterAssignment>& assignments,
                      std::string& error, bool settleFiles = true);

/// Renders options.frames frames at the options' rate and tempo (bar phase
/// moving or held at 0), calling `onFrame` after every frame or, unless
/// `everyFrame`, after the last only. Shows a progress bar when `progress`.
bool renderFrames(host::PluginHost& plugin, const RenderOptions& options, bool everyFrame, bool progress,
                  const FrameHandler& onFrame, std::string& error);

} // namespace render
