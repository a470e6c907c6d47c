#pragma once
// The pseudo-random hash behind the random name order and the glitch: the
// fractional part of a large multiple of a sine. Kept in single precision
// like the values it stands for, with the sine itself in double precision.

namespace lettora {

/// fract(sin(seed × 127.1 + 311.7) × 43758.547), in [0, 1).
float sineHash(float seed);

} // namespace lettora
