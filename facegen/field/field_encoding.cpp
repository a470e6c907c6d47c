/*
 * Turns a field's float distances into bytes one for one, clamping whatever falls outside the
 * range.
 */
#include "facegen/field/field_encoding.h"

#include <cmath>

namespace facegen {

std::uint8_t encodeDistance(float distance, double range)
{
    const double scaled = std::floor((0.5 + double(distance) / range) * 256.0);
    // Written negated so that NaN also gives 0 instead of reaching the cast.
    if (!(scaled > 0)) return 0;
    if (scaled > 255) return 255;
    return std::uint8_t(scaled);
}

void encodeField(const DistanceField& field, double range, std::vector<std::uint8_t>& rgba)
{
    rgba.resize(field.texels.size());
    for (std::size_t i = 0; i < field.texels.size(); ++i) rgba[i] = encodeDistance(field.texels[i], range);
}

} // namespace facegen
