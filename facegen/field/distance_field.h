#pragma once
// The multi-channel signed distance field of one glyph with the true signed
// distance in alpha: red, green and blue hold pseudo-distances to the edges
// of their colour, so the median of the three reproduces sharp corners; alpha
// holds the plain distance for effects that need a smooth field.

#include "facegen/outline/shape.h"

#include <vector>

namespace facegen {

/// Where the field's texels lie on the outline: texel (i, j), j counted from
/// the bottom row, samples the shape at ((i + 0.5) / scale - translate.x,
/// (j + 0.5) / scale - translate.y).
struct FieldFrame {
    int width = 0;          ///< texels per row
    int height = 0;         ///< rows
    double scale = 1;       ///< texels per shape unit
    Vec2 translate;         ///< shape units added to a point before scaling
    double range = 10;      ///< distance span of the encoded values, texels (half inside, half outside)
};

/// Distances of every texel, in texels, positive inside the outline, clamped
/// to plus or minus half the range.
struct DistanceField {
    int width = 0;              ///< texels per row
    int height = 0;             ///< rows
    std::vector<float> texels;  ///< red, green, blue, alpha per texel, bottom row first
};

/// The shape point a texel centre samples.
Vec2 texelCentre(const FieldFrame& frame, int column, int row);

/// Fills `field` for a shape that cleanUpShape and colorEdges have passed.
/// Error correction is a separate step (correctFieldErrors).
void generateDistanceField(const Shape& shape, const FieldFrame& frame, DistanceField& field);

} // namespace facegen
