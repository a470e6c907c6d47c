#pragma once
// FF_GET_THUMBNAIL: the picture a host shows in its effect browser.

#include "ffgl/ffgl_abi.h"
#include "ffgl/plugin_info.h"

namespace ffgl {

/// Writes the thumbnail's size into the record and, when the host passes a buffer, copies
/// the pixels into it; FF_FAIL with the size 0 when the plug-in has no thumbnail.
FFMixed thumbnailCall(const CFFGLPluginInfo* info, GetThumbnailStruct* request);

} // namespace ffgl
