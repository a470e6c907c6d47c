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

// True when the median of the channels, blended linearly from texel a to
// texel b, leaves the side both texels are on. The blended median changes its
// slope only where two channels cross, so the ends and those crossings are
// the only places to look.
static bool medianLeavesSide(const float* a, const float* b, bool inside)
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
    // The neighbours a texel is paired with (the others pair with it).
    struct Step {
        int dx;         ///< column offset
        int dy;         ///< row offset
        float spacing;  ///< distance between the two texel centres
    };
    static constexpr Step neighbours[4] = {{1, 0, 1.0f}, {0, 1, 1.0f}, {1, 1, 1.41421356f}, {-1, 1, 1.41421356f}};
    std::vector<unsigned char> flagged(std::size_t(w) * std::size_t(h), 0);
    std::vector<Crossing> scratch;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float* a = texel(x, y);
            for (const Step& s : neighbours) {
                const int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || nx >= w || ny >= h) continue;
                const float* b = texel(nx, ny);
                const bool inside = insideValue(a[3]);
                if (insideValue(b[3]) != inside) continue;
                if (!medianLeavesSide(a, b, inside)) continue;
                if (std::fabs(a[3]) + std::fabs(b[3]) <= s.spacing) {
                    if (!shape) continue;
                    if (fillChangesAlong(*shape, texelCentre(*frame, x, y), texelCentre(*frame, nx, ny), scratch)) {
                        continue;
                    }
                }
                flagged[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
                flagged[std::size_t(ny) * std::size_t(w) + std::size_t(nx)] = 1;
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
