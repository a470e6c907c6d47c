#include "facegen/field/edge_coloring.h"

#include "facegen/outline/edge_math.h"
#include "facegen/outline/vector_math.h"

#include <cmath>
#include <vector>

namespace facegen {

bool isCorner(Vec2 into, Vec2 outOf, double cornerSine)
{
    const Vec2 a = normalized(into);
    const Vec2 b = normalized(outOf);
    return dot(a, b) <= 0 || std::fabs(cross(a, b)) > cornerSine;
}

// The three two-channel colours in the order they are handed out.
constexpr EdgeColor cornerColors[3] = {colorCyan, colorMagenta, colorYellow};

static EdgeColor nextColor(EdgeColor current, EdgeColor avoid)
{
    for (EdgeColor c : cornerColors) {
        if (c != current && c != avoid) return c;
    }
    return colorCyan; // unreachable: three colours, at most two to avoid
}

// One corner only: the contour is cut into three runs of edges starting at
// the corner; the first and last runs differ (the corner lies between them)
// and the middle one is white, joining both smoothly.
static void colorTeardrop(Contour& contour, std::size_t corner)
{
    std::vector<EdgeSegment> edges;
    const std::size_t n = contour.edges.size();
    for (std::size_t i = 0; i < n; ++i) edges.push_back(contour.edges[(corner + i) % n]);
    if (edges.size() < 3) {
        std::vector<EdgeSegment> split;
        for (const EdgeSegment& e : edges) {
            EdgeSegment parts[3];
            splitInThirds(e, parts);
            split.insert(split.end(), parts, parts + 3);
        }
        edges = std::move(split);
    }
    const std::size_t m = edges.size();
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t third = 3 * i / m;
        edges[i].color = third == 0 ? colorMagenta : third == 1 ? colorWhite : colorYellow;
    }
    contour.edges = std::move(edges);
}

// Length of an edge's control polygon: at least its length along the curve,
// and close to it for the short edges it is asked about.
static double polygonLength(const EdgeSegment& edge)
{
    double total = 0;
    for (int i = 1; i < pointCount(edge.kind); ++i) total += length(edge.points[i] - edge.points[i - 1]);
    return total;
}

// Drops the corners that start a run of edges shorter than `shortestRun`,
// so the run keeps the colour of the one before it. When every run is that
// short the contour is treated as smooth.
static void mergeShortRuns(const Contour& contour, std::vector<std::size_t>& corners, double shortestRun)
{
    if (shortestRun <= 0 || corners.size() < 2) return;
    const std::size_t n = contour.edges.size();
    std::vector<std::size_t> kept;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const std::size_t end = corners[(k + 1) % corners.size()];
        double run = 0;
        for (std::size_t i = corners[k]; run < shortestRun; i = (i + 1) % n) {
            run += polygonLength(contour.edges[i]);
            if ((i + 1) % n == end) break;
        }
        if (run >= shortestRun) kept.push_back(corners[k]);
    }
    corners = std::move(kept);
}

void colorEdges(Shape& shape, double cornerSine, double shortestRun)
{
    for (Contour& contour : shape.contours) {
        const std::size_t n = contour.edges.size();
        std::vector<std::size_t> corners; // index of the edge that starts at the corner
        for (std::size_t i = 0; i < n; ++i) {
            const EdgeSegment& previous = contour.edges[(i + n - 1) % n];
            if (isCorner(directionAt(previous, 1), directionAt(contour.edges[i], 0), cornerSine)) {
                corners.push_back(i);
            }
        }
        mergeShortRuns(contour, corners, shortestRun);
        if (corners.empty()) {
            for (EdgeSegment& e : contour.edges) e.color = colorWhite;
            continue;
        }
        if (corners.size() == 1) {
            colorTeardrop(contour, corners[0]);
            continue;
        }
        const EdgeColor first = cornerColors[0];
        EdgeColor current = first;
        std::size_t nextCorner = 1;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (corners[0] + k) % n;
            if (nextCorner < corners.size() && i == corners[nextCorner]) {
                const bool last = nextCorner + 1 == corners.size();
                current = nextColor(current, last ? first : current);
                ++nextCorner;
            }
            contour.edges[i].color = current;
        }
    }
}

} // namespace facegen
