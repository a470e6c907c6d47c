#include "effect/mode_programs.h"

#include <cstring>

namespace lettora {

namespace {

constexpr int lookModeCount = 4;

/// Per look mode, in LookMode order: its background form. Only the camera
/// background differs; the other modes shade the background alike.
constexpr int backgroundVariantOfMode[lookModeCount] = {0, 0, 1, 0};
/// Per look mode, in LookMode order: its letter form. The camera background
/// draws its letters in two colours, as the plain looks do.
constexpr int letterVariantOfMode[lookModeCount] = {0, 1, 0, 2};

const char* const modeMarker = "//#include mode";

} // namespace

const PassVariant backgroundVariants[backgroundVariantCount] = {
    {"nc_out", LookMode::Duotone},
    {"nc_out_camera", LookMode::CameraInBackground},
};

const PassVariant batchedBackgroundVariants[backgroundVariantCount] = {
    {"nc_out_batched", LookMode::Duotone},
    {"nc_out_camera_batched", LookMode::CameraInBackground},
};

const PassVariant letterVariants[letterVariantCount] = {
    {"nc_text", LookMode::Duotone},
    {"nc_text_camera", LookMode::CameraInLetters},
    {"nc_text_outline", LookMode::NeonOutline},
};

int backgroundVariantOf(LookMode mode)
{
    return backgroundVariantOfMode[static_cast<int>(mode)];
}

int letterVariantOf(LookMode mode)
{
    return letterVariantOfMode[static_cast<int>(mode)];
}

std::string withModeConstant(const std::string& source, LookMode mode)
{
    std::string text = source;
    const std::size_t at = text.find(modeMarker);
    if (at != std::string::npos)
        text.replace(at, std::strlen(modeMarker), "const int mode = " + std::to_string(static_cast<int>(mode)) + ";");
    return text;
}

} // namespace lettora
