#include "facegen/outline/monotone_pieces.h"

#include "facegen/outline/edge_math.h"
#include "facegen/outline/polynomial_roots.h"

#include <algorithm>
#include <cmath>

namespace facegen {

// Parameters in (0, 1) where the edge's y turns, ascending.
static int verticalTurns(const EdgeSegment& e, double ts[2])
{
    double roots[2];
    int n = 0;
    const Vec2* p = e.points;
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

// A point of a curve is a weighted mean of its control points, but the
// weights are rounded: this much room (relative to the coordinates' size)
// keeps the rounded point inside the control points' span.
constexpr double spanMargin = 1e-9;

std::vector<MonotonePiece> monotonePieces(const Shape& shape)
{
    std::vector<MonotonePiece> pieces;
    for (std::size_t c = 0; c < shape.contours.size(); ++c) {
        for (const EdgeSegment& e : shape.contours[c].edges) {
            double left = e.points[0].x, right = left;
            for (int i = 1; i < pointCount(e.kind); ++i) {
                left = std::min(left, e.points[i].x);
                right = std::max(right, e.points[i].x);
            }
            const double margin = spanMargin * (1 + std::max(std::fabs(left), std::fabs(right)));
            double cuts[4] = {0};
            const int turns = verticalTurns(e, cuts + 1);
            cuts[turns + 1] = 1;
            for (int k = 0; k <= turns; ++k) {
                MonotonePiece piece;
                piece.edge = &e;
                piece.from = cuts[k];
                piece.to = cuts[k + 1];
                piece.startY = pointAt(e, piece.from).y;
                piece.endY = pointAt(e, piece.to).y;
                if (piece.startY == piece.endY) continue;
                piece.low = std::min(piece.startY, piece.endY);
                piece.high = std::max(piece.startY, piece.endY);
                piece.left = left - margin;
                piece.right = right + margin;
                piece.contour = int(c);
                pieces.push_back(piece);
            }
        }
    }
    return pieces;
}

double crossingX(const MonotonePiece& piece, double y)
{
    // Halving the parameter span: the same steps for every caller, so a
    // crossing lands on the same bits wherever it is asked for.
    const EdgeSegment& e = *piece.edge;
    double a = piece.from, b = piece.to;
    const bool rising = piece.endY > piece.startY;
    for (int i = 0; i < 52; ++i) {
        const double mid = 0.5 * (a + b);
        if (mid == a || mid == b) break;
        const bool below = heightAt(e, mid) < y;
        if (below == rising) {
            a = mid;
        } else {
            b = mid;
        }
    }
    return pointAt(e, 0.5 * (a + b)).x;
}

} // namespace facegen
