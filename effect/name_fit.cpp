/*
 * Computes the scales from the space left inside the margins, then offsets that put the centre of
 * the ink box on the centre of the frame.
 */
#include "effect/name_fit.h"

namespace lettora {

NameFit fitName(float width, float height, float margin, FitMode fit, float x0, float y0, float x1, float y1)
{
    const float m = margin * height;
    // Not clamped: a margin wider than a narrow frame mirrors the block, as the numbers say.
    const float availableWidth = width - m - m;
    const float availableHeight = height - m - m;
    const float inkWidth = x1 - x0;
    const float inkHeight = y1 - y0;
    NameFit result{};
    // Divides by the ink size, so the box must have width and height.
    result.sy = availableHeight / inkHeight;
    if (fit == FitStretch) {
        result.sx = availableWidth / inkWidth;
    } else if (fit == FitInside) {
        // The smaller scale wins: 1920 x 1080 with margin 0.03 leaves 1855.2 x 1015.2, so ink of 4
        // x 0.7 em gets 463.8 on both axes, not 1450.3.
        const float k = availableWidth / inkWidth;
        if (k > result.sy) {
            result.sx = result.sy;
        } else {
            result.sx = k;
            result.sy = k;
        }
    } else {
        result.sx = result.sy;
    }
    result.cx = width * 0.5f;
    result.cy = height * 0.5f;
    result.offX = result.cx - (inkWidth * 0.5f + x0) * result.sx;
    result.offY = result.cy - (inkHeight * 0.5f + y0) * result.sy;
    return result;
}

} // namespace lettora
