#include "ffgl/thumbnail_call.h"

#include "ffgl/host_results.h"

#include <cstring>

namespace ffgl {

FFMixed thumbnailCall(const CFFGLPluginInfo* info, GetThumbnailStruct* request)
{
    if (request == nullptr)
        return failResult();
    const PluginThumbnail none;
    const PluginThumbnail& thumbnail = info != nullptr ? info->thumbnail() : none;
    if (thumbnail.pixels == nullptr || thumbnail.width == 0 || thumbnail.height == 0) {
        request->width = 0;
        request->height = 0;
        return failResult();
    }
    request->width = thumbnail.width;
    request->height = thumbnail.height;
    // A null buffer is the host's size query; otherwise it holds width x height pixels.
    if (request->rgbaPixels != nullptr)
        std::memcpy(request->rgbaPixels, thumbnail.pixels,
                    static_cast<size_t>(thumbnail.width) * thumbnail.height * sizeof(uint32_t));
    return uintResult(FF_SUCCESS);
}

} // namespace ffgl
