#include "facegen/outline/polynomial_roots.h"

#include <cmath>

namespace facegen {

int solveQuadratic(double a, double b, double c, double roots[2])
{
    // A leading coefficient this small next to the others makes the quadratic
    // formula lose every digit: treat it as linear.
    if (a == 0 || std::fabs(b) > 1e12 * std::fabs(a)) {
        if (b == 0) return 0;
        roots[0] = -c / b;
        return 1;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return 0;
    if (disc == 0) {
        roots[0] = -b / (2 * a);
        return 1;
    }
    // The form that avoids subtracting nearly equal numbers.
    const double s = std::sqrt(disc);
    const double q = -0.5 * (b + (b >= 0 ? s : -s));
    roots[0] = q / a;
    roots[1] = c / q;
    return 2;
}

int solveCubic(double a, double b, double c, double d, double roots[3])
{
    if (a == 0 || std::fabs(b) > 1e7 * std::fabs(a)) return solveQuadratic(b, c, d, roots);
    // Depressed cubic x = y - b/3a, then the trigonometric or Cardano form.
    const double bn = b / a, cn = c / a, dn = d / a;
    const double shift = bn / 3;
    const double p = cn / 3 - shift * shift;               // y^3 + 3p y + 2q = 0
    const double q = shift * shift * shift - 0.5 * shift * cn + 0.5 * dn;
    double disc = q * q + p * p * p;
    // A double root puts the discriminant at zero, which rounding turns into
    // a tiny number of either sign; either way one root would be lost.
    if (std::fabs(disc) <= 1e-12 * std::fmax(q * q, std::fabs(p * p * p))) disc = 0;
    if (disc < 0) {
        // Three real roots.
        const double r = std::sqrt(-p);
        const double phi = std::acos(std::fmax(-1.0, std::fmin(1.0, -q / (r * r * r))));
        constexpr double twoThirdsPi = 2.0943951023931954923;
        roots[0] = 2 * r * std::cos(phi / 3) - shift;
        roots[1] = 2 * r * std::cos(phi / 3 + twoThirdsPi) - shift;
        roots[2] = 2 * r * std::cos(phi / 3 - twoThirdsPi) - shift;
        return 3;
    }
    const double s = std::sqrt(disc);
    const double u = std::cbrt(-q + s);
    const double v = std::cbrt(-q - s);
    roots[0] = u + v - shift;
    if (disc == 0) {
        roots[1] = -0.5 * (u + v) - shift;
        return 2;
    }
    return 1;
}

} // namespace facegen
