/*
 * Finds where a horizontal row crosses a shape's edges and turns the crossings into winding
 * numbers. Each edge is cut at the parameters where its y turns, so a piece is monotone and counts
 * at most once; bisection then finds the parameter, and the edge gives x there. rowWindings sorts
 * the crossings and sweeps them once for a whole row of sample positions, in total and per
 * contour.
 */
#include "facegen/scanline_winding.h"

#include "facegen/edge_math.h"
#include "facegen/polynomial_roots.h"

#include <algorithm>

namespace facegen {

// Parameters in (0, 1) where the edge's y turns, ascending.
static int verticalTurns(const EdgeSegment& e, double ts[2])
{
    double roots[2];
    int n = 0;
    const Vec2* p = e.points;
    // The coefficients are those of dy/dt divided by the degree; for a quadratic that is linear,
    // hence the leading 0. A line has no turns.
    if (e.kind == EdgeKind::quadratic) {
        n = solveQuadratic(0, p[0].y - 2 * p[1].y + p[2].y, p[1].y - p[0].y, roots);
    } else if (e.kind == EdgeKind::cubic) {
        n = solveQuadratic(-p[0].y + 3 * p[1].y - 3 * p[2].y + p[3].y, 2 * (p[0].y - 2 * p[1].y + p[2].y),
                           p[1].y - p[0].y, roots);
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (roots[i] > 0 && roots[i] < 1) ts[count++] = roots[i];
    }
    if (count == 2 && ts[0] > ts[1]) std::swap(ts[0], ts[1]);
    return count;
}

// Parameter in [a, b] where the edge, monotone in y there, reaches height y.
static double solveHeight(const EdgeSegment& e, double a, double b, double ya, double y)
{
    const bool rising = pointAt(e, b).y > ya;
    for (int i = 0; i < 52; ++i) {
        const double mid = 0.5 * (a + b);
        if (mid == a || mid == b) break;
        const bool below = pointAt(e, mid).y < y;
        if (below == rising) {
            a = mid;
        } else {
            b = mid;
        }
    }
    return 0.5 * (a + b);
}

void rowCrossings(const Shape& shape, double y, std::vector<Crossing>& crossings)
{
    crossings.clear();
    for (std::size_t c = 0; c < shape.contours.size(); ++c) {
        for (const EdgeSegment& e : shape.contours[c].edges) {
            double cuts[4] = {0};
            const int turns = verticalTurns(e, cuts + 1);
            cuts[turns + 1] = 1;
            for (int k = 0; k <= turns; ++k) {
                const double ta = cuts[k], tb = cuts[k + 1];
                const double ya = pointAt(e, ta).y, yb = pointAt(e, tb).y;
                if (ya == yb) continue;
                // Half-open in y, so a joint is not counted twice: with edges from 0 to 10 and
                // from 10 to 20, row 10 belongs to the second alone. At a peak neither side
                // counts; at a valley both do and their directions cancel.
                if (!(std::min(ya, yb) <= y && y < std::max(ya, yb))) continue;
                Crossing crossing;
                crossing.x = pointAt(e, solveHeight(e, ta, tb, ya, y)).x;
                crossing.direction = yb > ya ? 1 : -1;
                crossing.contour = int(c);
                crossings.push_back(crossing);
            }
        }
    }
}

// `xs` must ascend, because the sweep from the right never gives a crossing back. With crossings
// at 2 (+1) and 8 (-1), x = 5 gets -1, while 1 and 9 get 0.
void rowWindings(const Shape& shape, double y, const std::vector<double>& xs, std::vector<int>& total,
                 std::vector<int>& perContour, std::vector<Crossing>& scratch)
{
    const std::size_t width = xs.size();
    const std::size_t contours = shape.contours.size();
    total.assign(width, 0);
    perContour.assign(contours * width, 0);
    rowCrossings(shape, y, scratch);
    std::sort(scratch.begin(), scratch.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    // Winding at x counts the crossings to its right: walk from the right end.
    std::vector<int> running(contours, 0);
    int runningTotal = 0;
    std::size_t next = scratch.size();
    for (std::size_t i = width; i-- > 0;) {
        while (next > 0 && scratch[next - 1].x > xs[i]) {
            --next;
            runningTotal += scratch[next].direction;
            running[std::size_t(scratch[next].contour)] += scratch[next].direction;
        }
        total[i] = runningTotal;
        for (std::size_t c = 0; c < contours; ++c) perContour[c * width + i] = running[c];
    }
}

} // namespace facegen
