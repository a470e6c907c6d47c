#include "facegen/outline/merged_contours.h"

#include <utility>

namespace facegen {

namespace {

/// Where a boundary piece lies in the loops.
struct LoopPlace {
    std::size_t loop = notWhole;  ///< which loop; notWhole for a piece on none
    std::size_t position = 0;     ///< its place in that loop
};

/// A curve put back over a run of loop places.
struct CurveRun {
    std::size_t edge = notWhole;  ///< number of the font's edge; notWhole where no run starts
    std::size_t length = 0;       ///< loop places it spans
    bool reversed = false;        ///< the loop runs along it backwards
};

/// One edge of a contour being made: a line between grid vertices or a curve of the font.
struct Stretch {
    GridPoint from;                        ///< where it starts
    GridPoint to;                          ///< where it ends
    const EdgeSegment* curve = nullptr;    ///< the font's curve; null for a line
    bool reversed = false;                 ///< the curve is drawn from its end to its start
};

} // namespace

static Vec2 fromGrid(GridPoint p)
{
    return {double(p.x) / gridStepsPerUnit, double(p.y) / gridStepsPerUnit};
}

static std::vector<const EdgeSegment*> numberedEdges(const Shape& shape)
{
    std::vector<const EdgeSegment*> edges;
    for (const Contour& contour : shape.contours) {
        for (const EdgeSegment& edge : contour.edges) edges.push_back(&edge);
    }
    return edges;
}

// Per edge of the font, the polygon sides traced from it, numbered through
// the polygons in order as the cut numbers them.
static std::vector<std::vector<std::size_t>> sidesOfEdges(const MergedLoops& m, std::size_t edgeCount)
{
    std::vector<std::vector<std::size_t>> sides(edgeCount);
    std::size_t number = 0;
    for (const std::vector<std::size_t>& sources : *m.edgeOfSide) {
        for (std::size_t edge : sources) sides[edge].push_back(number++);
    }
    return sides;
}

// The polygon vertex a side starts at.
static std::vector<GridPoint> sideStarts(const MergedLoops& m)
{
    std::vector<GridPoint> starts;
    for (const GridPolygon& polygon : *m.traced) starts.insert(starts.end(), polygon.begin(), polygon.end());
    return starts;
}

// The run of loop places a curve's sides took, when they are all whole,
// all on one loop, next to each other and in the curve's order one way or
// the other.
static bool findRun(const MergedLoops& m, const std::vector<std::size_t>& sides, const std::vector<GridPoint>& starts,
                    const std::vector<LoopPlace>& places, std::size_t& loop, std::size_t& start, CurveRun& run)
{
    bool along = true;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const std::size_t piece = m.cut->wholeSides[sides[i]];
        if (piece == notWhole || places[piece].loop == notWhole) return false;
        const LoopPlace place = places[piece];
        const BoundaryPiece& b = (*m.boundary)[(*m.loops)[place.loop][place.position]];
        const bool sideForward = starts[sides[i]] == m.cut->vertices[m.cut->pieces[piece].from];
        const bool boundaryForward = b.from == m.cut->pieces[piece].from;
        const bool thisAlong = sideForward == boundaryForward;
        const std::size_t n = (*m.loops)[place.loop].size();
        if (i == 0) {
            along = thisAlong;
            loop = place.loop;
        } else {
            const std::size_t expected = along ? (previous + 1) % n : (previous + n - 1) % n;
            if (thisAlong != along || place.loop != loop || place.position != expected) return false;
        }
        previous = place.position;
        if (i == 0 || !along) start = place.position;
    }
    run.length = sides.size();
    run.reversed = !along;
    return true;
}

// Per loop and place, the curve run starting there, if any.
static std::vector<std::vector<CurveRun>> curveRuns(const MergedLoops& m)
{
    const std::vector<std::vector<std::size_t>>& loops = *m.loops;
    std::vector<LoopPlace> places(m.cut->pieces.size());
    for (std::size_t l = 0; l < loops.size(); ++l) {
        for (std::size_t p = 0; p < loops[l].size(); ++p) places[(*m.boundary)[loops[l][p]].piece] = {l, p};
    }
    std::vector<std::vector<CurveRun>> runs(loops.size());
    std::vector<std::vector<bool>> covered(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l) {
        runs[l].resize(loops[l].size());
        covered[l].assign(loops[l].size(), false);
    }
    const std::vector<const EdgeSegment*> edges = numberedEdges(*m.original);
    const std::vector<std::vector<std::size_t>> sides = sidesOfEdges(m, edges.size());
    const std::vector<GridPoint> starts = sideStarts(m);
    for (std::size_t e = 0; e < edges.size(); ++e) {
        if (edges[e]->kind == EdgeKind::line || sides[e].empty()) continue;
        std::size_t loop = 0, start = 0;
        CurveRun run;
        if (!findRun(m, sides[e], starts, places, loop, start, run)) continue;
        const std::size_t n = loops[loop].size();
        bool free = true;
        for (std::size_t k = 0; k < run.length; ++k) free = free && !covered[loop][(start + k) % n];
        if (!free) continue;
        for (std::size_t k = 0; k < run.length; ++k) covered[loop][(start + k) % n] = true;
        run.edge = e;
        runs[loop][start] = run;
    }
    return runs;
}

static bool runsStraightOn(const Stretch& a, const Stretch& b)
{
    if (a.curve || b.curve) return false;
    const GridPoint p = a.from, q = a.to, r = b.to;
    return orientation(p, q, r) == 0 && (q.x - p.x) * (r.x - q.x) + (q.y - p.y) * (r.y - q.y) > 0;
}

// The loop's stretches, starting where no curve run is cut in two.
static std::vector<Stretch> stretchesOf(const MergedLoops& m, std::size_t l, const std::vector<CurveRun>& runs,
                                        const std::vector<const EdgeSegment*>& edges)
{
    const std::vector<std::size_t>& loop = (*m.loops)[l];
    const std::size_t n = loop.size();
    std::vector<bool> inside(n, false);
    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t k = 1; k < runs[p].length; ++k) inside[(p + k) % n] = true;
    }
    std::size_t first = 0;
    while (first < n && inside[first]) ++first;
    std::vector<Stretch> stretches;
    for (std::size_t done = 0; done < n;) {
        const std::size_t p = (first + done) % n;
        const BoundaryPiece& b = (*m.boundary)[loop[p]];
        Stretch s{m.cut->vertices[b.from], m.cut->vertices[b.to], nullptr, false};
        std::size_t span = 1;
        if (runs[p].edge != notWhole) {
            span = runs[p].length;
            s.to = m.cut->vertices[(*m.boundary)[loop[(p + span - 1) % n]].to];
            s.curve = edges[runs[p].edge];
            s.reversed = runs[p].reversed;
        }
        while (!stretches.empty() && runsStraightOn(stretches.back(), s)) {
            s.from = stretches.back().from;
            stretches.pop_back();
        }
        stretches.push_back(s);
        done += span;
    }
    // Where the loop closes, the last and first stretches are looked at too.
    while (stretches.size() > 2 && runsStraightOn(stretches.back(), stretches.front())) {
        stretches.front().from = stretches.back().from;
        stretches.pop_back();
    }
    return stretches;
}

static EdgeSegment edgeOf(const Stretch& s)
{
    if (!s.curve) return lineEdge(fromGrid(s.from), fromGrid(s.to));
    EdgeSegment e = *s.curve;
    const int last = pointCount(e.kind) - 1;
    if (s.reversed) {
        for (int i = 0; i < last - i; ++i) std::swap(e.points[i], e.points[last - i]);
    }
    // Its ends on the grid, where the lines beside it end.
    e.points[0] = fromGrid(s.from);
    e.points[last] = fromGrid(s.to);
    return e;
}

bool contoursOfLoops(const MergedLoops& merged, std::size_t maxEdges, Shape& out)
{
    out.contours.clear();
    const std::vector<std::vector<CurveRun>> runs = curveRuns(merged);
    const std::vector<const EdgeSegment*> edges = numberedEdges(*merged.original);
    std::size_t total = 0;
    for (std::size_t l = 0; l < merged.loops->size(); ++l) {
        const std::vector<Stretch> stretches = stretchesOf(merged, l, runs[l], edges);
        bool anyCurve = false;
        for (const Stretch& s : stretches) anyCurve = anyCurve || s.curve;
        // Two lines or fewer enclose nothing.
        if (stretches.size() < 3 && !anyCurve) continue;
        total += stretches.size();
        if (total > maxEdges) return false;
        Contour contour;
        for (const Stretch& s : stretches) contour.edges.push_back(edgeOf(s));
        out.contours.push_back(std::move(contour));
    }
    return true;
}

} // namespace facegen
