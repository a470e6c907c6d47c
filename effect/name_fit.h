#pragma once
// Places the name's ink box in the frame: scales and offsets from output
// pixels, margin and fit mode.

#include <cstdint>

namespace lettora {

/// Values of the "Fit" option.
enum FitMode : int32_t {
    FitStretch = 0,
    FitInside = 1,
    FitHeight = 2,
};

/// How layout coordinates (em) map to output pixels.
struct NameFit {
    float sx;     ///< horizontal scale, pixels per em
    float sy;     ///< vertical scale, pixels per em
    float offX;   ///< horizontal offset, pixels
    float offY;   ///< vertical offset, pixels
    float cx;     ///< frame centre x, pixels
    float cy;     ///< frame centre y, pixels
};

/// Fits the ink box (x0, y0)-(x1, y1) into a W x H frame with margin `margin` x H on every side.
NameFit fitName(float width, float height, float margin, int32_t fit, float x0, float y0, float x1, float y1);

} // namespace lettora
