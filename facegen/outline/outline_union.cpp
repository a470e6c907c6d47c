#include "facegen/outline/outline_union.h"

#include "facegen/outline/grid_polygon.h"
#include "facegen/outline/merged_contours.h"
#include "facegen/outline/polygon_pieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace facegen {

namespace {

/// Winding numbers on either side of a piece, looking from `from` to `to`.
struct PieceSides {
    int left = 0;   ///< winding just left of the piece
    int right = 0;  ///< winding just right of it
};

} // namespace

// Differences in area (doubled, grid steps squared) up to a quarter of a
// square font unit are rounding, not overlap.
constexpr double areaTolerance = 2 * 0.25 * gridStepsPerUnit * gridStepsPerUnit;

// Pieces the merge may handle, a little more than the vertices traced: most
// sides are cut at most once or twice.
constexpr std::size_t maxMergedPieces = 2 * maxMergedVertices;

static GridPoint doubledView(GridPoint p, bool turned)
{
    return turned ? GridPoint{2 * p.y, -2 * p.x} : GridPoint{2 * p.x, 2 * p.y};
}

// The pieces listed by the bands of height they span, in one frame (upright
// or quarter-turned, coordinates doubled), so that a ray at one height looks
// only at the pieces that can cross it rather than at all of them.
struct PieceBands {
    std::int64_t low = 0;                          ///< lowest height of any piece
    std::int64_t bandHeight = 1;                   ///< heights per band
    std::vector<std::vector<std::size_t>> bands;  ///< pieces whose height range touches each band, bottom up
};

// Pieces per band, on average, for a piece spanning one band.
constexpr std::size_t piecesPerBand = 8;

static PieceBands bandsOf(const PolygonPieces& cut, bool turned)
{
    PieceBands b;
    if (cut.pieces.empty()) return b;
    std::int64_t high = 0;
    bool first = true;
    for (const GridPoint& v : cut.vertices) {
        const std::int64_t y = doubledView(v, turned).y;
        if (first || y < b.low) b.low = y;
        if (first || y > high) high = y;
        first = false;
    }
    const std::size_t count = std::max<std::size_t>(1, cut.pieces.size() / piecesPerBand);
    b.bandHeight = std::max<std::int64_t>(1, (high - b.low) / std::int64_t(count) + 1);
    b.bands.resize(std::size_t((high - b.low) / b.bandHeight) + 1);
    for (std::size_t k = 0; k < cut.pieces.size(); ++k) {
        const std::int64_t y0 = doubledView(cut.vertices[cut.pieces[k].from], turned).y;
        const std::int64_t y1 = doubledView(cut.vertices[cut.pieces[k].to], turned).y;
        const std::size_t lo = std::size_t((std::min(y0, y1) - b.low) / b.bandHeight);
        const std::size_t hi = std::size_t((std::max(y0, y1) - b.low) / b.bandHeight);
        for (std::size_t band = lo; band <= hi; ++band) b.bands[band].push_back(k);
    }
    return b;
}

// The pieces a ray at height y may cross: empty outside every piece's range.
static const std::vector<std::size_t>& piecesNear(const PieceBands& b, std::int64_t y)
{
    static const std::vector<std::size_t> none;
    if (b.bands.empty() || y < b.low) return none;
    const std::size_t band = std::size_t((y - b.low) / b.bandHeight);
    return band < b.bands.size() ? b.bands[band] : none;
}

// Windings beside one piece, counted along a ray from its midpoint towards
// +x (towards +y for a level piece, seen in a quarter-turned frame so that
// the same count serves). Coordinates are doubled so the midpoint stays on
// the grid. False when the ray's start lies on another piece, which only
// rounding of crossings can bring about. `upright` and `turned` list the
// pieces by height in the two frames.
static bool sidesOf(const PolygonPieces& cut, std::size_t index, const PieceBands& upright, const PieceBands& turnedBands,
                    PieceSides& sides)
{
    const PolygonPiece& piece = cut.pieces[index];
    const bool turned = cut.vertices[piece.from].y == cut.vertices[piece.to].y;
    const GridPoint u = doubledView(cut.vertices[piece.from], turned);
    const GridPoint v = doubledView(cut.vertices[piece.to], turned);
    const GridPoint mid{(u.x + v.x) / 2, (u.y + v.y) / 2};
    int winding = 0;
    for (std::size_t k : piecesNear(turned ? turnedBands : upright, mid.y)) {
        if (k == index) continue;
        const GridPoint p = doubledView(cut.vertices[cut.pieces[k].from], turned);
        const GridPoint q = doubledView(cut.vertices[cut.pieces[k].to], turned);
        const bool upwards = p.y <= mid.y && mid.y < q.y;
        const bool downwards = q.y <= mid.y && mid.y < p.y;
        if (!upwards && !downwards) continue;
        const std::int64_t side = orientation(p, q, mid);
        if (side == 0) return false;
        if (upwards && side > 0) winding += cut.pieces[k].drawn;
        if (downwards && side < 0) winding -= cut.pieces[k].drawn;
    }
    // The ray leaves on the piece's right when the piece runs upwards in this frame.
    if (v.y > u.y) {
        sides = {winding + piece.drawn, winding};
    } else {
        sides = {winding, winding - piece.drawn};
    }
    return true;
}

static double doubledCross(GridPoint a, GridPoint b)
{
    return double(a.x) * double(b.y) - double(a.y) * double(b.x);
}

// Twice the area filled by a rule, from the pieces where the rule's fill
// changes: each such piece taken with the fill on its left.
template <typename Rule>
static double filledArea(const PolygonPieces& cut, const std::vector<PieceSides>& sides, Rule fills)
{
    double area = 0;
    for (std::size_t i = 0; i < cut.pieces.size(); ++i) {
        const bool left = fills(sides[i].left);
        if (left == fills(sides[i].right)) continue;
        const double a = doubledCross(cut.vertices[cut.pieces[i].from], cut.vertices[cut.pieces[i].to]);
        area += left ? a : -a;
    }
    return area;
}

static bool nonZero(int winding)
{
    return winding != 0;
}

static bool odd(int winding)
{
    return winding % 2 != 0;
}

// Positive when turning from a→b into b→c bends left; π for turning straight back.
static double turnAngle(GridPoint a, GridPoint b, GridPoint c)
{
    const double ux = double(b.x - a.x), uy = double(b.y - a.y);
    const double vx = double(c.x - b.x), vy = double(c.y - b.y);
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// Joins the boundary pieces into closed loops, each the pieces' indices in order. Where
// several pieces leave one vertex (two loops touching in a point) the one
// bending furthest left is taken, which keeps touching loops apart. False
// when a loop cannot be closed.
static bool linkLoops(const std::vector<GridPoint>& vertices, const std::vector<BoundaryPiece>& pieces,
                      std::vector<std::vector<std::size_t>>& loops)
{
    std::vector<std::vector<std::size_t>> leaving(vertices.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) leaving[pieces[i].from].push_back(i);
    std::vector<bool> used(pieces.size(), false);
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        std::vector<std::size_t> loop{first};
        std::size_t current = first;
        used[current] = true;
        while (pieces[current].to != pieces[first].from) {
            const std::size_t at = pieces[current].to;
            std::size_t best = pieces.size();
            double bestAngle = -10;
            for (std::size_t candidate : leaving[at]) {
                if (used[candidate]) continue;
                const double angle =
                    turnAngle(vertices[pieces[current].from], vertices[at], vertices[pieces[candidate].to]);
                if (angle > bestAngle) {
                    bestAngle = angle;
                    best = candidate;
                }
            }
            if (best == pieces.size()) return false;
            current = best;
            used[current] = true;
            loop.push_back(current);
        }
        loops.push_back(std::move(loop));
    }
    return true;
}

OverlapMerge mergeOverlaps(Shape& shape, double unitsPerEm, std::size_t maxEdges)
{
    std::vector<GridPolygon> traced;
    std::vector<std::vector<std::size_t>> edgeOfSide;
    if (!traceOnGrid(shape, unitsPerEm / 4096, maxMergedVertices, traced, edgeOfSide)) return OverlapMerge::kept;
    PolygonPieces cut;
    if (!cutAtCrossings(traced, maxMergedPieces, cut)) return OverlapMerge::kept;
    std::vector<PieceSides> sides(cut.pieces.size());
    const PieceBands upright = bandsOf(cut, false);
    const PieceBands turned = bandsOf(cut, true);
    for (std::size_t i = 0; i < cut.pieces.size(); ++i) {
        if (!sidesOf(cut, i, upright, turned, sides[i])) return OverlapMerge::kept;
    }
    const double filled = filledArea(cut, sides, nonZero);
    double signedTotal = 0;
    for (const GridPolygon& polygon : traced) signedTotal += doubledArea(polygon);
    // A contour crossing itself into a reversed loop fills the same under
    // both rules, but its signed area gives it away.
    const bool overlaps = std::fabs(filled - std::fabs(filledArea(cut, sides, odd))) > areaTolerance ||
                          std::fabs(filled - std::fabs(signedTotal)) > areaTolerance;
    if (!overlaps) return OverlapMerge::none;
    std::vector<BoundaryPiece> boundary;
    for (std::size_t i = 0; i < cut.pieces.size(); ++i) {
        const bool left = nonZero(sides[i].left);
        if (left == nonZero(sides[i].right)) continue;
        const PolygonPiece& piece = cut.pieces[i];
        boundary.push_back(left ? BoundaryPiece{piece.from, piece.to, i} : BoundaryPiece{piece.to, piece.from, i});
    }
    std::vector<std::vector<std::size_t>> loops;
    if (!linkLoops(cut.vertices, boundary, loops)) return OverlapMerge::kept;
    Shape merged;
    const MergedLoops found{&shape, &traced, &edgeOfSide, &cut, &boundary, &loops};
    if (!contoursOfLoops(found, maxEdges, merged)) return OverlapMerge::kept;
    if (merged.contours.empty()) return OverlapMerge::kept;
    shape = std::move(merged);
    return OverlapMerge::merged;
}

} // namespace facegen
