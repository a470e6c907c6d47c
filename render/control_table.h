#pragma once
// The module's controls as a Markdown table for the README: index, name,
// group, kind, default, range or choices and when the host shows it, from the
// module's own metadata, and what each does from the tool's notes.

#include "host/plugin_metadata.h"

#include <string>

namespace render {

/// The table, one row per control (the three channels of a colour make one
/// row); false with `error` naming the first control that has no note.
bool formatControlTable(const host::PluginMetadata& metadata, std::string& table, std::string& error);

} // namespace render
