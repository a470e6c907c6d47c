/*
 * Turns the age of the shown name into flash, letter and glitch values, keeping nothing between
 * calls; while the change count is zero or less, flash and letter state stay neutral.
 */
#include "effect/transitions.h"

#include "effect/sine_hash.h"

#include <cmath>

namespace lettora {

float flashLevel(TransitionKind transition, int64_t changeCount, float nameAge)
{
    if (transition != TransitionFlash || changeCount <= 0)
        return 0.0f;
    // Falls linearly to zero at age 0.12; at 0.06 the level is 0.5 × 0.85 = 0.425.
    const float fade = 1.0f - nameAge / 0.12f;
    return fade > 0.0f ? fade * 0.85f : 0.0f;
}

LetterTransition letterTransition(TransitionKind transition, int64_t changeCount, float nameAge)
{
    LetterTransition result;
    if (changeCount <= 0)
        return result;
    switch (transition) {
    case TransitionGlitch:
        result.glitch = nameAge < 0.2f;
        break;
    case TransitionWipe: {
        const float progress = nameAge * 4.0f;
        result.wipe = progress >= 1.0f ? 1.0f : progress;
        break;
    }
    case TransitionZoom: {
        const float fade = 1.0f - nameAge * 4.0f;
        if (fade > 0.0f)
            result.zoom = fade * 0.12f + 1.0f;
        break;
    }
    default:
        break;
    }
    return result;
}

float glitchShift(float nameAge, int32_t k, float width)
{
    // The floor holds a glyph's shift steady for each 1/60 of age; it stays within 3 % of width
    // either way.
    const float h = sineHash(std::floor(nameAge * 60.0f) + static_cast<float>(k) * 3.3f);
    return (h - 0.5f) * width * 0.06f;
}

} // namespace lettora
