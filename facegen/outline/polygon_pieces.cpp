#include "facegen/outline/polygon_pieces.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace facegen {

namespace {

/// One polygon side and the points it is to be cut at.
struct Side {
    GridPoint start;               ///< where the side begins
    GridPoint end;                 ///< where it ends
    std::int64_t left = 0;         ///< smallest x of the side
    std::int64_t right = 0;        ///< largest x
    std::int64_t bottom = 0;       ///< smallest y
    std::int64_t top = 0;          ///< largest y
    std::vector<GridPoint> cuts;   ///< points strictly between its ends where it is cut
};

/// A piece as found on one side, before pieces drawn over each other are merged.
struct DrawnPiece {
    std::size_t low = 0;   ///< the lower of its two vertex indices
    std::size_t high = 0;  ///< the higher
    int direction = 0;     ///< +1 drawn from low to high, -1 the other way
};

} // namespace

static std::int64_t along(const Side& side, GridPoint p)
{
    return (p.x - side.start.x) * (side.end.x - side.start.x) + (p.y - side.start.y) * (side.end.y - side.start.y);
}

// For a point on the side's line: true when it lies between the ends, neither of them.
static bool strictlyWithin(const Side& side, GridPoint p)
{
    const std::int64_t t = along(side, p);
    return t > 0 && t < along(side, side.end);
}

static bool opposite(std::int64_t a, std::int64_t b)
{
    return (a > 0 && b < 0) || (a < 0 && b > 0);
}

static void cutEachOther(Side& s, Side& t)
{
    const std::int64_t tStart = orientation(s.start, s.end, t.start);
    const std::int64_t tEnd = orientation(s.start, s.end, t.end);
    const std::int64_t sStart = orientation(t.start, t.end, s.start);
    const std::int64_t sEnd = orientation(t.start, t.end, s.end);
    // A vertex of one lying on the other: touching, or sides drawn over each other.
    if (tStart == 0 && strictlyWithin(s, t.start)) s.cuts.push_back(t.start);
    if (tEnd == 0 && strictlyWithin(s, t.end)) s.cuts.push_back(t.end);
    if (sStart == 0 && strictlyWithin(t, s.start)) t.cuts.push_back(s.start);
    if (sEnd == 0 && strictlyWithin(t, s.end)) t.cuts.push_back(s.end);
    if (!opposite(tStart, tEnd) || !opposite(sStart, sEnd)) return;
    // A true crossing: s's distance from t's line changes evenly along s.
    const double f = double(sStart) / (double(sStart) - double(sEnd));
    const GridPoint at{std::int64_t(std::llround(double(s.start.x) + f * double(s.end.x - s.start.x))),
                       std::int64_t(std::llround(double(s.start.y) + f * double(s.end.y - s.start.y)))};
    s.cuts.push_back(at);
    t.cuts.push_back(at);
}

static std::vector<Side> sidesOf(const std::vector<GridPolygon>& polygons)
{
    std::vector<Side> sides;
    for (const GridPolygon& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            Side side;
            side.start = polygon[i];
            side.end = polygon[(i + 1) % polygon.size()];
            side.left = std::min(side.start.x, side.end.x);
            side.right = std::max(side.start.x, side.end.x);
            side.bottom = std::min(side.start.y, side.end.y);
            side.top = std::max(side.start.y, side.end.y);
            sides.push_back(side);
        }
    }
    return sides;
}

// Every pair of sides whose boxes meet, found by sweeping across x. False
// as soon as the sides hold more than `maxCuts` cuts between them (a
// hostile outline of many crossing sides would otherwise fill memory with
// crossings before the pieces are counted) or more than maxComparedSides
// pairs were compared.
static bool cutAllPairs(std::vector<Side>& sides, std::size_t maxCuts)
{
    std::size_t cuts = 0;
    std::size_t compared = 0;
    std::vector<std::size_t> order(sides.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sides[a].left < sides[b].left; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        Side& s = sides[order[i]];
        for (std::size_t j = i + 1; j < order.size() && sides[order[j]].left <= s.right; ++j) {
            if (++compared > maxComparedSides) return false;
            Side& t = sides[order[j]];
            if (t.bottom > s.top || t.top < s.bottom) continue;
            const std::size_t before = s.cuts.size() + t.cuts.size();
            cutEachOther(s, t);
            cuts += s.cuts.size() + t.cuts.size() - before;
            if (cuts > maxCuts) return false;
        }
    }
    return true;
}

static bool lessPoint(GridPoint a, GridPoint b)
{
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

// The side's points in order: start, its cuts along it, end; none repeated.
static std::vector<GridPoint> chainOf(Side& side)
{
    std::sort(side.cuts.begin(), side.cuts.end(),
              [&](GridPoint a, GridPoint b) { return along(side, a) < along(side, b); });
    std::vector<GridPoint> chain{side.start};
    for (GridPoint p : side.cuts) {
        if (p != chain.back()) chain.push_back(p);
    }
    if (side.end != chain.back()) chain.push_back(side.end);
    return chain;
}

bool cutAtCrossings(const std::vector<GridPolygon>& polygons, std::size_t maxPieces, PolygonPieces& out)
{
    out = {};
    std::vector<Side> sides = sidesOf(polygons);
    // Each cut adds a piece to its side (two sides share a crossing).
    if (!cutAllPairs(sides, maxPieces)) return false;
    std::vector<std::vector<GridPoint>> chains;
    std::size_t pieceCount = 0;
    for (Side& side : sides) {
        chains.push_back(chainOf(side));
        pieceCount += chains.back().size() - 1;
        if (pieceCount > maxPieces) return false;
    }
    for (const std::vector<GridPoint>& chain : chains) out.vertices.insert(out.vertices.end(), chain.begin(), chain.end());
    std::sort(out.vertices.begin(), out.vertices.end(), lessPoint);
    out.vertices.erase(std::unique(out.vertices.begin(), out.vertices.end()), out.vertices.end());
    auto indexOf = [&](GridPoint p) {
        return std::size_t(std::lower_bound(out.vertices.begin(), out.vertices.end(), p, lessPoint) -
                           out.vertices.begin());
    };
    std::vector<DrawnPiece> drawn;
    for (const std::vector<GridPoint>& chain : chains) {
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const std::size_t a = indexOf(chain[i]);
            const std::size_t b = indexOf(chain[i + 1]);
            if (a == b) continue;
            drawn.push_back(a < b ? DrawnPiece{a, b, 1} : DrawnPiece{b, a, -1});
        }
    }
    std::sort(drawn.begin(), drawn.end(), [](const DrawnPiece& a, const DrawnPiece& b) {
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    });
    for (std::size_t i = 0; i < drawn.size();) {
        PolygonPiece piece{drawn[i].low, drawn[i].high, 0};
        for (; i < drawn.size() && drawn[i].low == piece.from && drawn[i].high == piece.to; ++i) {
            piece.drawn += drawn[i].direction;
        }
        // Drawn there and back as often: the winding is the same on both sides.
        if (piece.drawn != 0) out.pieces.push_back(piece);
    }
    for (const std::vector<GridPoint>& chain : chains) {
        out.wholeSides.push_back(notWhole);
        if (chain.size() != 2) continue;
        const std::size_t a = indexOf(chain[0]), b = indexOf(chain[1]);
        const PolygonPiece key{std::min(a, b), std::max(a, b), 0};
        const auto found = std::lower_bound(out.pieces.begin(), out.pieces.end(), key,
                                            [](const PolygonPiece& x, const PolygonPiece& y) {
                                                return x.from != y.from ? x.from < y.from : x.to < y.to;
                                            });
        if (found != out.pieces.end() && found->from == key.from && found->to == key.to &&
            (found->drawn == 1 || found->drawn == -1)) {
            out.wholeSides.back() = std::size_t(found - out.pieces.begin());
        }
    }
    return true;
}

} // namespace facegen
