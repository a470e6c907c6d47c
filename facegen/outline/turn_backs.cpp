#include "facegen/outline/turn_backs.h"

#include "facegen/outline/vector_math.h"

#include <cstddef>

namespace facegen {

static double controlPolygonLength(const EdgeSegment& edge)
{
    double total = 0;
    for (int i = 1; i < pointCount(edge.kind); ++i) total += length(edge.points[i] - edge.points[i - 1]);
    return total;
}

// Unit direction in which the edge leaves its start, taken towards the first
// control point apart from the start; (0, 0) for an edge of no extent.
static Vec2 leavingDirection(const EdgeSegment& edge)
{
    const Vec2 from = edge.points[0];
    for (int i = 1; i < pointCount(edge.kind); ++i) {
        if (!samePoint(edge.points[i], from)) return normalized(edge.points[i] - from);
    }
    return {0, 0};
}

// Unit direction in which the edge arrives at its end.
static Vec2 arrivingDirection(const EdgeSegment& edge)
{
    const int last = pointCount(edge.kind) - 1;
    const Vec2 to = edge.points[last];
    for (int i = last - 1; i >= 0; --i) {
        if (!samePoint(edge.points[i], to)) return normalized(to - edge.points[i]);
    }
    return {0, 0};
}

// True when the outline turns by more than a right angle from `before` into `after`.
static bool turnsBackBetween(const EdgeSegment& before, const EdgeSegment& after)
{
    return dot(arrivingDirection(before), leavingDirection(after)) < 0;
}

static std::size_t following(const std::vector<EdgeSegment>& edges, std::size_t i, std::size_t steps)
{
    return (i + steps) % edges.size();
}

// True when, with edge i dropped and the next edge drawn from edge i's start,
// the outline runs on there without turning back.
static bool runsOnWithout(const std::vector<EdgeSegment>& edges, std::size_t i)
{
    const EdgeSegment& before = edges[following(edges, i, edges.size() - 1)];
    EdgeSegment joined = edges[following(edges, i, 1)];
    joined.points[0] = edges[i].points[0];
    return !turnsBackBetween(before, joined) && !turnsBackBetween(joined, edges[following(edges, i, 2)]);
}

static bool isTurnBack(const std::vector<EdgeSegment>& edges, std::size_t i, double maxLength)
{
    if (controlPolygonLength(edges[i]) >= maxLength) return false;
    const EdgeSegment& before = edges[following(edges, i, edges.size() - 1)];
    const EdgeSegment& after = edges[following(edges, i, 1)];
    const bool turns = turnsBackBetween(before, edges[i]) || turnsBackBetween(edges[i], after);
    return turns && runsOnWithout(edges, i);
}

int removeTurnBacks(Shape& shape, double maxLength)
{
    int removed = 0;
    for (Contour& contour : shape.contours) {
        std::vector<EdgeSegment>& edges = contour.edges;
        // After a removal the edge before is looked at again: its neighbour changed.
        for (std::size_t k = 0; k < edges.size() && edges.size() > 3;) {
            if (!isTurnBack(edges, k, maxLength)) {
                ++k;
                continue;
            }
            edges[following(edges, k, 1)].points[0] = edges[k].points[0];
            edges.erase(edges.begin() + std::ptrdiff_t(k));
            ++removed;
            k = k > 0 ? k - 1 : 0;
        }
    }
    return removed;
}

} // namespace facegen
