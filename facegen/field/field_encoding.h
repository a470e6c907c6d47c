#pragma once
// Distances to the 8-bit texels of an atlas: value / 255 is what the shader
// samples, and (value / 255 - 0.5) * range the distance it reads back.

#include "facegen/field/distance_field.h"

#include <cstdint>
#include <vector>

namespace facegen {

/// One distance in texels to its byte: 0.5 + distance / range, scaled by 256
/// and cut down to a whole number, clamped to 0..255. Cutting by 256 rather
/// than rounding by 255 keeps the edge exact: the byte is 128 or more (reads
/// back as 0.5 or more) exactly when the distance is 0 or more.
std::uint8_t encodeDistance(float distance, double range);

/// The whole field as RGBA bytes, bottom row first (as atlas boxes count rows).
void encodeField(const DistanceField& field, double range, std::vector<std::uint8_t>& rgba);

} // namespace facegen
