#pragma once
// The plug-in's identity and parameter table as text, the way a host lists them.

#include "host/plugin_metadata.h"

#include <string>

namespace host {

/// Identity lines, capabilities and one aligned row per parameter
/// (index, name, type, default, range, group, option labels).
std::string formatMetadataListing(const PluginMetadata& metadata);

} // namespace host
