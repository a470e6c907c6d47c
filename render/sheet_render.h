#pragma once
// A contact sheet rendered through the plug-in: every cell by a fresh
// instance, exactly as `lettora-render --set ...` would draw it alone.

#include "host/image.h"
#include "host/parameter_assignment.h"
#include "host/plugin_host.h"
#include "render/render_options.h"

#include <string>
#include <vector>

namespace render {

/// Renders options.sheet with the loaded plug-in (GL attached, input set):
/// per cell the sheet's settings, the cell's, then the user's `userSettings`,
/// options.frames frames, the last one kept. The plug-in is left not instantiated.
bool renderSheet(host::PluginHost& plugin, const RenderOptions& options,
                 const std::vector<host::ParameterAssignment>& userSettings, host::Image& sheet, std::string& error);

} // namespace render
