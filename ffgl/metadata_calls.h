#pragma once
// Metadata codes (parameter table, capabilities), answered by the prototype.

#include "ffgl/ffgl_abi.h"

namespace ffgl {

/// Answers one metadata function code from the prototype instance.
FFMixed metadataCall(uint32_t functionCode, FFMixed input);

} // namespace ffgl
