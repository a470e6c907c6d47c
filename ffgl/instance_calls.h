#pragma once
// Codes that act on one live instance: parameters, frames, time, beat, resize.

#include "ffgl/ffgl_abi.h"
#include "ffgl/ffgl_plugin.h"

namespace ffgl {

/// Answers one instance function code for a live instance.
FFMixed instanceCall(uint32_t functionCode, FFMixed input, CFFGLPlugin& plugin);

} // namespace ffgl
