#pragma once
// Small vector helpers for the outline and distance code.

#include "facegen/outline/shape.h"

#include <cmath>

namespace facegen {

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
/// z of the 3-D cross product: positive when `b` turns left from `a`.
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline bool samePoint(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

/// `a` scaled to length 1, or (0, 0) when it has no length.
inline Vec2 normalized(Vec2 a)
{
    const double len = length(a);
    return len > 0 ? Vec2{a.x / len, a.y / len} : Vec2{0, 0};
}

} // namespace facegen
