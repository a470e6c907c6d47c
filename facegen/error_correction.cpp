#include "facegen/error_correction.h"

#include "facegen/scanline_winding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace facegen {

float median3(float a, float b, float c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The side a value stands for: the encoding puts a distance of exactly 0 on
// the inside.
static bool insideValue(float v)
{
    return v >= 0;
}

// Least distance from the outline, texels, that a point a fraction t of
// the way from texel a to texel b (spacing apart) is known to keep: distances
// change by at most the distance moved.
static float clearanceAt(const float* a, const float* b, float spacing, float t)
{
    return std::max(std::fabs(a[3]) - spacing * t, std::fabs(b[3]) - spacing * (1 - t));
}

// A blended median between two texels that reaches the edge value where the
// outline is at least this far (texels) draws a half-covered pixel in the
// middle of the ink or of the background: a speck. Two channels trading a
// full inside value for a full outside one meet exactly there.
constexpr float specksClearance = 0.5f;

// Where the outline is known to be at least `ghostClearance` texels away, a
// blended median within `ghostMedian` texels of the edge value draws an edge
// there once the letter is magnified enough to resolve a tenth of a texel
// (a giant letter on a wall): a ghost edge or a speck beside a sharp corner.
// The margin is a fiftieth of a texel that shows at such a size plus the
// rounding of the stored bytes (half a step of the range over 255). An exact
// corner of the outline keeps its median at least sin(angle / 2) times the
// true distance, so only corners sharper than about eighteen degrees could
// be mistaken for one, and those lose only the tip finer than the margin.
constexpr float ghostClearance = 0.25f;
constexpr float ghostMedian = 0.04f;

// True when a blended median `m` at a point whose outline is at least
// `clearance` texels away would draw an edge there.
static bool ghostEdge(float m, float clearance)
{
    return clearance >= ghostClearance && std::fabs(m) < ghostMedian;
}

// True when the median of the channels, blended linearly from texel a to
// texel b, leaves the side both texels are on, or reaches the edge value
// where the outline is known to be far. The blended median changes its slope
// only where two channels cross, so the ends and those crossings are the only
// places to look.
static bool medianLeavesSide(const float* a, const float* b, bool inside, float spacing)
{
    float ts[5] = {0, 1};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const float da = a[i] - a[j];
            const float db = b[i] - b[j];
            if ((da > 0) != (db > 0) && da != db) ts[count++] = da / (da - db);
        }
    }
    for (int k = 0; k < count; ++k) {
        const float t = ts[k];
        if (!(t >= 0 && t <= 1)) continue;
        const float m = median3(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]));
        if (insideValue(m) != inside) return true;
        if (k >= 2 && m == 0 && clearanceAt(a, b, spacing, t) >= specksClearance) return true;
        if (ghostEdge(m, clearanceAt(a, b, spacing, t))) return true;
    }
    return false;
}

// Samples per side of a texel cell at which its blended median is checked.
constexpr int cellSamples = 4;

// The median of the channels blended bilinearly over the square cell
// between four texels (corners lower left, lower right, upper left, upper
// right) at (u, v) in the cell, as the shader blends them.
static float cellMedian(const float* corners[4], float u, float v)
{
    float blend[3];
    for (int k = 0; k < 3; ++k) {
        const float low = corners[0][k] + u * (corners[1][k] - corners[0][k]);
        const float high = corners[2][k] + u * (corners[3][k] - corners[2][k]);
        blend[k] = low + v * (high - low);
    }
    return median3(blend[0], blend[1], blend[2]);
}

// True when the blended median along a diagonal of the cell, from corner
// `from` to the opposite corner, leaves the side both ends are on, or reaches
// the edge value where the outline is known to be far. Across a cell the
// blend is not linear (the other two corners take part), so it is sampled.
static bool diagonalMedianLeavesSide(const float* corners[4], int from, bool inside)
{
    const float* a = corners[from];
    const float* b = corners[3 - from];
    constexpr int samples = 2 * cellSamples;
    for (int i = 1; i < samples; ++i) {
        const float t = float(i) / samples;
        const float u = (from & 1) ? 1 - t : t;
        const float m = cellMedian(corners, u, t);
        if (insideValue(m) != inside) return true;
        if (m == 0 && clearanceAt(a, b, 1.41421356f, t) >= specksClearance) return true;
        if (ghostEdge(m, clearanceAt(a, b, 1.41421356f, t))) return true;
    }
    return false;
}

// True when the median of the channels, blended bilinearly over the square
// cell between four texels (as the shader blends them; corners in the order
// lower left, lower right, upper left, upper right), leaves the side all four
// are on at a point the outline cannot reach, or reaches the edge value where
// the outline is far. A point is out of the outline's reach when it is closer
// to some corner than that corner's distance.
static bool cellMedianLeavesSide(const float* corners[4], bool inside)
{
    // Distance from each sample point to each corner, in texels.
    static const std::vector<float> reach = [] {
        std::vector<float> table;
        for (int j = 1; j < cellSamples; ++j) {
            for (int i = 1; i < cellSamples; ++i) {
                for (int c = 0; c < 4; ++c) {
                    const float du = float(i) / cellSamples - float(c & 1);
                    const float dv = float(j) / cellSamples - float((c >> 1) & 1);
                    table.push_back(std::sqrt(du * du + dv * dv));
                }
            }
        }
        return table;
    }();
    const float* r = reach.data();
    for (int j = 1; j < cellSamples; ++j) {
        const float v = float(j) / cellSamples;
        for (int i = 1; i < cellSamples; ++i, r += 4) {
            const float u = float(i) / cellSamples;
            float clearance = 0;
            for (int c = 0; c < 4; ++c) clearance = std::max(clearance, std::fabs(corners[c][3]) - r[c]);
            if (!(clearance > 0)) continue;
            const float m = cellMedian(corners, u, v);
            if (insideValue(m) != inside) return true;
            if (m == 0 && clearance >= specksClearance) return true;
            if (ghostEdge(m, clearance)) return true;
        }
    }
    return false;
}

// True when the outline's fill differs anywhere along the segment from a to
// b (shape units), judged at evenly spaced points: two points closer than the
// spacing of the samples could hide a sliver, which costs a missed repair,
// never a wrong one worse than rounding a corner that thin.
static bool fillChangesAlong(const Shape& shape, Vec2 a, Vec2 b, std::vector<Crossing>& scratch)
{
    constexpr int samples = 8;
    int first = 0;
    for (int s = 0; s <= samples; ++s) {
        const double t = double(s) / samples;
        const Vec2 p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        rowCrossings(shape, p.y, scratch);
        int winding = 0;
        for (const Crossing& c : scratch) {
            if (c.x > p.x) winding += c.direction;
        }
        if (s == 0) {
            first = winding;
        } else if ((winding != 0) != (first != 0)) {
            return true;
        }
    }
    return false;
}

static CorrectionCounts correct(DistanceField& field, const Shape* shape, const FieldFrame* frame)
{
    CorrectionCounts counts;
    const int w = field.width, h = field.height;
    auto texel = [&](int x, int y) { return &field.texels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float* t = texel(x, y);
            if (insideValue(median3(t[0], t[1], t[2])) != insideValue(t[3])) {
                t[0] = t[1] = t[2] = t[3];
                ++counts.sideFixes;
            }
        }
    }
    // The neighbours a texel is paired with (the others pair with it): along
    // a side of a cell the shader's blend is linear, so the pair is checked
    // exactly. Across a cell the blend takes all four texels: diagonals and
    // the cell as a whole are checked by sampling that blend, and diagonal
    // pairs are also checked as a straight blend, which finds clashes the
    // next texels' blends would otherwise spread into specks.
    struct Step {
        int dx;  ///< column offset
        int dy;  ///< row offset
    };
    static constexpr Step neighbours[4] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    std::vector<unsigned char> flagged(std::size_t(w) * std::size_t(h), 0);
    auto flag = [&](int x, int y) { flagged[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1; };
    std::vector<Crossing> scratch;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float* a = texel(x, y);
            const bool inside = insideValue(a[3]);
            for (const Step& s : neighbours) {
                const int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || nx >= w || ny >= h) continue;
                const float spacing = s.dx != 0 && s.dy != 0 ? 1.41421356f : 1.0f;
                const float* b = texel(nx, ny);
                if (insideValue(b[3]) != inside) continue;
                if (!medianLeavesSide(a, b, inside, spacing)) continue;
                if (std::fabs(a[3]) + std::fabs(b[3]) <= spacing) {
                    if (!shape) continue;
                    if (fillChangesAlong(*shape, texelCentre(*frame, x, y), texelCentre(*frame, nx, ny), scratch)) {
                        continue;
                    }
                }
                flag(x, y);
                flag(nx, ny);
            }
            if (x + 1 >= w || y + 1 >= h) continue;
            const float* cell[4] = {a, texel(x + 1, y), texel(x, y + 1), texel(x + 1, y + 1)};
            const int cellX[4] = {x, x + 1, x, x + 1};
            const int cellY[4] = {y, y, y + 1, y + 1};
            // Blends of values all on one side stay there: most cells need no
            // sampling at all.
            bool allInside = true, allOutside = true;
            for (const float* c : cell) {
                for (int k = 0; k < 3; ++k) {
                    allInside = allInside && c[k] > 0;
                    allOutside = allOutside && c[k] < 0;
                }
            }
            if (allInside || allOutside) continue;
            // Each diagonal as a pair: the same rule as along a side.
            for (int from : {0, 1}) {
                const float* p = cell[from];
                const float* q = cell[3 - from];
                const bool pairInside = insideValue(p[3]);
                if (insideValue(q[3]) != pairInside || !diagonalMedianLeavesSide(cell, from, pairInside)) continue;
                if (std::fabs(p[3]) + std::fabs(q[3]) <= 1.41421356f) {
                    if (!shape) continue;
                    if (fillChangesAlong(*shape, texelCentre(*frame, cellX[from], cellY[from]),
                                         texelCentre(*frame, cellX[3 - from], cellY[3 - from]), scratch)) {
                        continue;
                    }
                }
                flag(cellX[from], cellY[from]);
                flag(cellX[3 - from], cellY[3 - from]);
            }
            bool sameSide = true;
            for (const float* c : cell) sameSide = sameSide && insideValue(c[3]) == inside;
            if (sameSide && cellMedianLeavesSide(cell, inside)) {
                for (int c = 0; c < 4; ++c) flag(cellX[c], cellY[c]);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!flagged[std::size_t(y) * std::size_t(w) + std::size_t(x)]) continue;
            float* t = texel(x, y);
            t[0] = t[1] = t[2] = median3(t[0], t[1], t[2]);
            ++counts.interpolationFixes;
        }
    }
    return counts;
}

CorrectionCounts correctFieldErrors(DistanceField& field)
{
    return correct(field, nullptr, nullptr);
}

CorrectionCounts correctFieldErrors(DistanceField& field, const Shape& shape, const FieldFrame& frame)
{
    return correct(field, &shape, &frame);
}

} // namespace facegen
