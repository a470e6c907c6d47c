#pragma once
// The host's log function: handed over through SetLogCallback, it receives the
// module's diagnostic lines (those of the GL toolkit and the text engine), one
// line per call, besides standard error.

#include "ffgl/ffgl_abi.h"

namespace ffgl {

/// Keeps the host's log function for every later line and connects the diagnostics
/// to it; null stops the forwarding (standard error keeps every line). Any thread.
void setHostLog(LogFn log);

/// The log function the host handed over, or null.
LogFn hostLogCallback();

} // namespace ffgl
