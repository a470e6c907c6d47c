#pragma once
// Which parameters a plug-in shows when, found the way a user finds out in a
// host's panel: by choosing values and watching what appears.

#include "host/plugin_host.h"
#include "host/plugin_metadata.h"

#include <string>
#include <vector>

namespace host {

/// The number of events a host takes per call while probing: smaller than what one
/// write may queue, so the queue is also read in parts.
constexpr uint32_t probeEventCapacity = 4;

/// Sets each other value of every option and switch in turn, starting from the defaults;
/// takes the events each write queues and asks the visibility of every parameter flagged
/// as shown or hidden; records in `switches` the values that flip a parameter from its
/// start; then sets the default again. The plug-in must be instantiated with its defaults.
/// Fails when a parameter's visibility changes without an event, or does not come back
/// with the default.
bool probeVisibility(PluginHost& plugin, std::vector<ParameterInfo>& parameters, std::string& error);

/// When a parameter is shown, for listings: "always", "never", "while "Look" is Custom",
/// "except while "Mode" is Off"; `parameters` gives the deciders' names.
std::string visibilityText(const ParameterInfo& parameter, const std::vector<ParameterInfo>& parameters);

} // namespace host
