#include "facegen/field/contour_distance.h"

#include "facegen/outline/vector_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace facegen {

// How far a worked-out distance may overshoot the true one (relative to the
// edge's size and the distance): the roots of the nearest-point equation are
// rounded. Cubics are refined from a few starts and may miss their nearest
// point altogether, so their clearance comes from the box alone.
constexpr double rootSlack = 1e-6;

// An edge known to keep farther than a channel's nearest distance by this
// much (relative) cannot win that channel, ties within isCloser's tolerance
// included.
constexpr double tieSlack = 1e-7;

constexpr double infinity = std::numeric_limits<double>::infinity();

static double edgeSize(const EdgeBox& box)
{
    return (box.high.x - box.low.x) + (box.high.y - box.low.y);
}

static void prepareHint(const Contour& contour, NearestEdgeHint& hint)
{
    hint.boxes.clear();
    hint.colors.clear();
    hint.constants.clear();
    for (const EdgeSegment& edge : contour.edges) {
        hint.boxes.push_back(controlBox(edge));
        hint.constants.push_back(edgeConstants(edge));
        hint.colors.push_back(edge.color);
    }
    hint.reserves.assign(contour.edges.size(), 0.0);
    hint.travelled = 0;
}

namespace {

// The nearest edges found so far at one point, per channel and of any colour.
struct NearestSoFar : NearestEdges {
    double farthest = 1e300;            ///< the farthest of the three channels' distances
    /// Per edge colour, a clearance past which such an edge cannot win
    /// (none before any edge was looked at).
    double beyond[8] = {infinity, infinity, infinity, infinity, infinity, infinity, infinity, infinity};

    // Refreshes the bounds after one of the distances changed. An edge can
    // win only the channels it feeds and the true distance (never farther
    // than they). The slack grows with the distance, so the slackened
    // farthest of several is the farthest of their slackened values.
    void update()
    {
        const double red = std::fabs(channel[0].distance);
        const double green = std::fabs(channel[1].distance);
        const double blue = std::fabs(channel[2].distance);
        farthest = std::max({red, green, blue});
        const double none = withSlack(std::fabs(any.distance));
        const double r = std::max(none, withSlack(red));
        const double g = std::max(none, withSlack(green));
        const double b = std::max(none, withSlack(blue));
        beyond[colorBlack] = none;
        beyond[colorRed] = r;
        beyond[colorGreen] = g;
        beyond[colorYellow] = std::max(r, g);
        beyond[colorBlue] = b;
        beyond[colorMagenta] = std::max(r, b);
        beyond[colorCyan] = std::max(g, b);
        beyond[colorWhite] = std::max(beyond[colorYellow], b);
    }

    static double withSlack(double distance) { return distance + tieSlack * (1 + distance); }
};

} // namespace

NearestEdges nearestEdges(const Contour& contour, Vec2 p, NearestEdgeHint& hint)
{
    if (hint.boxes.size() != contour.edges.size()) prepareHint(contour, hint);
    // Distances change by at most the distance moved (rounded up here). An
    // edge keeps `reserve - travelled` from the point.
    hint.travelled += length(p - hint.from) * (1 + 1e-9);
    hint.from = p;
    const double travelled = hint.travelled;
    NearestSoFar found;
    const int count = int(contour.edges.size());
    auto visit = [&](int index) {
        const EdgeSegment& edge = contour.edges[std::size_t(index)];
        double& reserve = hint.reserves[std::size_t(index)];
        // An edge known to keep clearly farther than the nearest distances it
        // could win is passed over; so is one whose control box is farther
        // than every channel's current nearest edge.
        const double beyond = found.beyond[hint.colors[std::size_t(index)]];
        if (reserve > beyond + travelled) return;
        const EdgeBox& box = hint.boxes[std::size_t(index)];
        const bool inBox = p.x >= box.low.x && p.x <= box.high.x && p.y >= box.low.y && p.y <= box.high.y;
        if (!inBox) {
            // The root is needed only when the box may decide: a box
            // clearly nearer than both bounds (by its squared distance,
            // with room for rounding) lets the edge through.
            const double dx = std::max({box.low.x - p.x, 0.0, p.x - box.high.x});
            const double dy = std::max({box.low.y - p.y, 0.0, p.y - box.high.y});
            const double squared = dx * dx + dy * dy;
            const double bound = std::min(found.farthest, beyond);
            if (!(squared < bound * bound * (1 - 1e-12))) {
                const double boxGap = std::sqrt(squared);
                reserve = std::max(reserve, boxGap + travelled);
                if (boxGap > found.farthest || boxGap > beyond) return;
            }
        }
        const EdgeDistance d = signedDistance(edge, hint.constants[std::size_t(index)], p);
        if (edge.kind != EdgeKind::cubic) {
            const double reach = std::fabs(d.distance);
            reserve = std::max(reserve, reach - rootSlack * (edgeSize(box) + reach) + travelled);
        }
        bool changed = false;
        if (isCloser(d, found.any)) {
            found.any = d;
            changed = true;
        }
        for (int k = 0; k < 3; ++k) {
            if ((edge.color & (1u << k)) && isCloser(d, found.channel[k])) {
                found.channel[k] = d;
                found.channelEdge[k] = index;
                changed = true;
            }
        }
        if (changed) found.update();
    };
    int hinted[3] = {-1, -1, -1};
    for (int k = 0; k < 3; ++k) {
        const int e = hint.edges[k];
        if (e < 0 || e >= count || e == hinted[0] || e == hinted[1]) continue;
        hinted[k] = e;
        visit(e);
    }
    // Most edges are passed over on their clearance alone: that test is
    // repeated here, where it costs no call.
    const double* reserves = hint.reserves.data();
    const EdgeColor* colors = hint.colors.data();
    for (int e = 0; e < count; ++e) {
        if (reserves[e] > found.beyond[colors[e]] + travelled) continue;
        if (e != hinted[0] && e != hinted[1] && e != hinted[2]) visit(e);
    }
    for (int k = 0; k < 3; ++k) hint.edges[k] = found.channelEdge[k];
    return found;
}

ContourDistance contourDistance(const Contour& contour, Vec2 p, const NearestEdges& nearest)
{
    ContourDistance out;
    out.trueDistance = nearest.any.distance;
    for (int k = 0; k < 3; ++k) {
        const int e = nearest.channelEdge[k];
        out.channels[k] = e >= 0 ? pseudoDistance(contour.edges[std::size_t(e)], p, nearest.channel[k])
                                 : nearest.any.distance;
    }
    return out;
}

} // namespace facegen
