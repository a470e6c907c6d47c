/*
 * Hashes a seed without keeping state; flooring keeps the fraction non-negative for negative sines
 * too.
 */
#include "effect/sine_hash.h"

#include <cmath>

namespace lettora {

float sineHash(float seed)
{
    const float x = seed * 127.1f + 311.7f;
    const float s = static_cast<float>(std::sin(static_cast<double>(x))) * 43758.547f;
    return s - std::floor(s);
}

} // namespace lettora
