#pragma once
// Builds a minimal TrueType font in memory: one glyph, mapped from 'A', whose
// outline is given as polygons of on-curve points. Lets tests make fonts no
// package ships, such as a glyph with more points than the reader accepts.

#include <cstdint>
#include <vector>

namespace facegen_test {

/// One point of a TrueType outline, font units.
struct FontPoint {
    std::int16_t x;  ///< horizontal position
    std::int16_t y;  ///< vertical position
};

/// The font's bytes: 'A' drawn with `contours` (each a closed polygon).
std::vector<unsigned char> tinyTrueType(const std::vector<std::vector<FontPoint>>& contours,
                                        std::uint16_t unitsPerEm = 1000);

/// A polygon of `points` on-curve points round a circle of radius 400.
std::vector<FontPoint> manySidedPolygon(int points);

} // namespace facegen_test
