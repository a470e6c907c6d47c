#pragma once
// The plug-in's identity and parameter table as text, the way a host lists them.

#include "host/plugin_metadata.h"

#include <string>

namespace render {

/// A parameter value as both listings print it ("%g": 0.35, 1.25, 10).
std::string formatNumber(float value);

/// Identity lines, capabilities and one aligned row per parameter
/// (index, name, type, default, range, group, when it is shown, option labels).
std::string formatMetadataListing(const host::PluginMetadata& metadata);

} // namespace render
