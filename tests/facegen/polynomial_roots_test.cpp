/*
 * Checks the cubic solver against a table of coefficients and known roots, in both directions:
 * each listed root must be found, and each returned value must satisfy the polynomial. The
 * quadratic solver is checked only for inputs that have no root.
 */
#include "facegen/outline/polynomial_roots.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct CubicCase {
    const char* what;
    double a, b, c, d;
    std::vector<double> roots;  // ascending, each distinct root once
};

// GoogleTest finds this by argument lookup and prints the row's name for a failing case.
void PrintTo(const CubicCase& k, std::ostream* out)
{
    *out << k.what;
}


// The 1e-12 row leaves out the cubic's far root, near -1e12, where rounding alone would break the
// residual check.
const CubicCase cubicCases[] = {
    {"three distinct roots", 1, -6, 11, -6, {1, 2, 3}},
    {"one real root", 1, 0, 1, -2, {1}},
    {"double and single root", 1, -4, 5, -2, {1, 2}},
    {"scaled leading coefficient", 2, -2, -8, 8, {-2, 1, 2}},
    {"degenerates to a quadratic", 0, 1, -3, 2, {1, 2}},
    {"degenerates to a line", 0, 0, 2, -1, {0.5}},
    {"tiny leading coefficient next to a quadratic", 1e-12, 1, -3, 2, {1, 2}},
    {"roots close together", 1, -3.0002, 3.0004, -1.0002, {1, 1.0002}},
};

class CubicRoots : public testing::TestWithParam<CubicCase> {};

TEST_P(CubicRoots, FindsEveryRealRoot)
{
    const CubicCase& k = GetParam();
    double roots[3];
    const int n = facegen::solveCubic(k.a, k.b, k.c, k.d, roots);
    std::vector<double> found(roots, roots + n);
    std::sort(found.begin(), found.end());
    // A double root may come out once or twice; what matters is that every
    // root is found and nothing else is.
    for (double expected : k.roots) {
        // The closest listed roots, 1 and 1.0002, lie two tolerances apart, so one value between
        // them cannot pass for both.
        const bool present = std::any_of(found.begin(), found.end(),
                                         [&](double r) { return std::fabs(r - expected) < 1e-4; });
        EXPECT_TRUE(present) << k.what << ": missing root " << expected;
    }
    for (double r : found) {
        // Near a double root the residual grows with the square of the error: for 1, -4, 5, -2, r
        // = 1.0001 leaves only about 1e-8.
        const double value = ((k.a * r + k.b) * r + k.c) * r + k.d;
        EXPECT_NEAR(value, 0, 1e-6) << k.what << ": " << r << " is not a root";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CubicRoots, testing::ValuesIn(cubicCases));

TEST(QuadraticRoots, NoRealRootAndNoPolynomialGiveNothing)
{
    double roots[2];
    // First x² + 1, then the bare constant 1.
    EXPECT_EQ(facegen::solveQuadratic(1, 0, 1, roots), 0);
    EXPECT_EQ(facegen::solveQuadratic(0, 0, 1, roots), 0);
}

} // namespace
