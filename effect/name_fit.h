#pragma once
// Places the name's ink box in the frame: scales and offsets from output
// pixels, margin and fit mode.

#include <cstdint>
#include <iterator>

namespace lettora {

/// Values of the "Fit" option.
enum FitMode : int32_t {
    FitStretch = 0,
    FitInside = 1,
    FitHeight = 2,
};

/// Labels of the "Fit" option, label i for value i.
inline constexpr const char* fitLabels[] = {"Stretch To Fill", "Fit Inside", "Fit Height"};
static_assert(std::size(fitLabels) == FitHeight + 1, "one \"Fit\" label per value");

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
NameFit fitName(float width, float height, float margin, FitMode fit, float x0, float y0, float x1, float y1);

} // namespace lettora
