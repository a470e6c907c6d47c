#pragma once
// The ten colour looks, in the order of the "Look" option.

#include "fx/controls.h"

#include <cstdint>

namespace lettora {

/// Shading modes of the background and letter passes.
enum class LookMode : int32_t {
    Duotone = 0,              ///< both passes map the camera onto two colours
    CameraInLetters = 1,      ///< letters show the camera's own colours
    CameraInBackground = 2,   ///< background shows the camera's own colours
    NeonOutline = 3,          ///< letters become a glowing outline
};

/// An RGB colour, components 0 to 1: a colour control's value.
using Rgb = fx::Rgb;

/// One colour look.
struct Look {
    const char* name;    ///< label of the "Look" option
    Rgb darkOutside;     ///< background colour where the camera is dark
    Rgb lightOutside;    ///< background colour where the camera is light
    Rgb darkInside;      ///< letter colour where the camera is dark
    Rgb lightInside;     ///< letter colour where the camera is light
    LookMode mode;       ///< shading mode of both passes
};

/// Number of looks.
constexpr int lookCount = 10;
/// Option index of "Custom", the last look, which takes its colours from the colour controls.
constexpr int customLook = lookCount - 1;

/// The looks in option order; the last, "Custom", takes its colours from the colour controls.
extern const Look lookTable[lookCount];

/// The colours and mode a frame draws with.
struct FrameLook {
    Rgb darkOutside;    ///< uOutA of the background pass
    Rgb lightOutside;   ///< uOutB of the background pass
    Rgb darkInside;     ///< uInA of the letter pass
    Rgb lightInside;    ///< uInB of the letter pass
    LookMode mode;      ///< uMode of both passes
};

/// The look of this frame: a row of the table, or for "Custom" the four colour controls.
FrameLook selectLook(int32_t look, const Rgb& insideDark, const Rgb& insideLight, const Rgb& outsideDark,
                     const Rgb& outsideLight);

} // namespace lettora
