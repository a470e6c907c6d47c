#pragma once
// Real roots of low-degree polynomials, for the closest points on curves.

namespace facegen {

/// Real roots of a x^2 + b x + c = 0 (a may be 0); returns how many (0 to 2)
/// were written to `roots`. An identically zero polynomial gives none.
int solveQuadratic(double a, double b, double c, double roots[2]);

/// Real roots of a x^3 + b x^2 + c x + d = 0 (a may be 0); returns how many
/// (0 to 3) were written to `roots`.
int solveCubic(double a, double b, double c, double d, double roots[3]);

} // namespace facegen
