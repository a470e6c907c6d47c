#pragma once
// Builds a minimal TrueType font in memory: one glyph, mapped from one character, whose
// outline is given as closed contours of points, on the curve unless marked. Lets tests make fonts no
// package ships, such as a glyph with more points than the reader accepts.

#include <cstdint>
#include <vector>

namespace facegen_test {

/// One point of a TrueType outline, font units.
struct FontPoint {
    std::int16_t x;         ///< horizontal position
    std::int16_t y;         ///< vertical position
    bool offCurve = false;  ///< a quadratic control point rather than a point on the outline
};

/// The font's bytes: `character` drawn with `contours` (each closed).
std::vector<unsigned char> tinyTrueType(const std::vector<std::vector<FontPoint>>& contours,
                                        std::uint16_t unitsPerEm = 1000, std::uint16_t character = 'A');

/// A polygon of `points` on-curve points round a circle of radius 400.
std::vector<FontPoint> manySidedPolygon(int points);

} // namespace facegen_test
