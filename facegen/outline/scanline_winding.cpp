#include "facegen/outline/scanline_winding.h"

#include <algorithm>

namespace facegen {

void rowCrossings(const Shape& shape, double y, std::vector<Crossing>& crossings)
{
    rowCrossings(monotonePieces(shape), y, crossings);
}

void rowCrossings(const std::vector<MonotonePiece>& pieces, double y, std::vector<Crossing>& crossings)
{
    crossings.clear();
    for (const MonotonePiece& piece : pieces) {
        if (!crossesRow(piece, y)) continue;
        Crossing crossing;
        crossing.x = crossingX(piece, y);
        crossing.direction = pieceDirection(piece);
        crossing.contour = piece.contour;
        crossings.push_back(crossing);
    }
}

void rowWindings(const Shape& shape, double y, const std::vector<double>& xs, std::vector<int>& total,
                 std::vector<int>& perContour, std::vector<Crossing>& scratch)
{
    rowWindings(monotonePieces(shape), shape.contours.size(), y, xs, total, perContour, scratch);
}

// Where a piece crosses the row, or a stand-in for it: only which of the
// ascending `xs` lie left of the crossing matters, and when no x lies
// within the piece's span, every point of the span answers alike.
static double crossingOrStandIn(const MonotonePiece& piece, double y, const std::vector<double>& xs)
{
    const auto first = std::lower_bound(xs.begin(), xs.end(), piece.left);
    if (first == xs.end() || *first > piece.right) return piece.left;
    return crossingX(piece, y);
}

void rowWindings(const std::vector<MonotonePiece>& pieces, std::size_t contours, double y,
                 const std::vector<double>& xs, std::vector<int>& total, std::vector<int>& perContour,
                 std::vector<Crossing>& scratch)
{
    const std::size_t width = xs.size();
    total.assign(width, 0);
    perContour.assign(contours * width, 0);
    scratch.clear();
    for (const MonotonePiece& piece : pieces) {
        if (!crossesRow(piece, y)) continue;
        Crossing crossing;
        crossing.x = crossingOrStandIn(piece, y, xs);
        crossing.direction = pieceDirection(piece);
        crossing.contour = piece.contour;
        scratch.push_back(crossing);
    }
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

int windingAt(const std::vector<MonotonePiece>& pieces, Vec2 p, int& crossingsWorkedOut)
{
    int winding = 0;
    crossingsWorkedOut = 0;
    for (const MonotonePiece& piece : pieces) {
        if (!crossesRow(piece, p.y)) continue;
        // A piece wholly on one side of p needs no crossing worked out.
        if (piece.right <= p.x) continue;
        if (piece.left > p.x) {
            winding += pieceDirection(piece);
            continue;
        }
        ++crossingsWorkedOut;
        if (crossingX(piece, p.y) > p.x) winding += pieceDirection(piece);
    }
    return winding;
}

} // namespace facegen
