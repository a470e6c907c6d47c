#include "facegen/field/distance_field.h"

#include "facegen/field/contour_distance.h"
#include "facegen/outline/scanline_winding.h"
#include "facegen/outline/shape_cleanup.h"

#include <algorithm>
#include <cmath>

namespace facegen {

Vec2 texelCentre(const FieldFrame& frame, int column, int row)
{
    return {(column + 0.5) / frame.scale - frame.translate.x, (row + 0.5) / frame.scale - frame.translate.y};
}

static bool filled(int winding)
{
    return winding != 0;
}

// The contour standing in where none counts: the one holding the point most
// deeply, or, outside all, the nearest.
static std::size_t fallbackContour(const std::vector<NearestEdges>& samples, const std::vector<int>& perContour,
                                   std::size_t column, std::size_t width)
{
    std::size_t best = 0;
    for (std::size_t c = 1; c < samples.size(); ++c) {
        const bool holds = perContour[c * width + column] != 0;
        const bool bestHolds = perContour[best * width + column] != 0;
        if (holds != bestHolds) {
            if (holds) best = c;
            continue;
        }
        const bool farther = std::fabs(samples[c].any.distance) > std::fabs(samples[best].any.distance);
        if (holds ? farther : !farther) best = c;
    }
    return best;
}

// Which contours count at one texel: those where crossing the outline here
// would change whether the point is filled. That leaves out edges buried
// inside another contour (overlaps) and keeps both walls of a ring.
static bool contourCounts(std::size_t c, const std::vector<int>& orientation, int total,
                          const std::vector<int>& perContour, std::size_t column, std::size_t width)
{
    const int own = perContour[c * width + column];
    const int across = own != 0 ? total - own : total + orientation[c];
    return filled(across) != filled(total);
}

// Distance from a contour, shape units, within which a texel centre counts as
// lying on it: rounding leaves no trustworthy side there, for the distance's
// sign nor for the fill.
constexpr double onOutline = 1e-9;

// The texel's distances from one contour, turned to the fill's side. The
// winding decides the side: a contour's values are flipped as a whole where
// its own sign disagrees (a contour wound the other way round, or a
// self-intersecting one), keeping its channels' relations intact. A texel
// centre lying on the contour has no side of its own; it takes the
// turn last found for that contour (`lastFlip`, 0 before any), as its
// neighbours along the same edge do, rather than flipping its channels away
// from theirs.
static ContourDistance facingFill(const ContourDistance& s, bool inside, double& lastFlip)
{
    double flip = (s.trueDistance > 0) == inside ? 1.0 : -1.0;
    if (std::fabs(s.trueDistance) > onOutline) {
        lastFlip = flip;
    } else if (lastFlip != 0) {
        flip = lastFlip;
    }
    ContourDistance out;
    out.trueDistance = s.trueDistance * flip;
    for (int k = 0; k < 3; ++k) out.channels[k] = s.channels[k] * flip;
    return out;
}

// True when the box is farther from p than `distance`. The square root is
// taken only when the squared distances (with room for their rounding) do
// not already tell.
static bool boxFartherThan(Vec2 p, Vec2 low, Vec2 high, double distance)
{
    const double dx = std::max({low.x - p.x, 0.0, p.x - high.x});
    const double dy = std::max({low.y - p.y, 0.0, p.y - high.y});
    const double squared = dx * dx + dy * dy;
    if (squared < distance * distance * (1 - 1e-12)) return false;
    return std::sqrt(squared) > distance;
}

void generateDistanceField(const Shape& shape, const FieldFrame& frame, DistanceField& field)
{
    field.width = frame.width;
    field.height = frame.height;
    field.texels.assign(std::size_t(frame.width) * std::size_t(frame.height) * 4, 0.0f);
    const float limit = float(frame.range / 2);
    const std::size_t contours = shape.contours.size();
    if (contours == 0) {
        std::fill(field.texels.begin(), field.texels.end(), -limit);
        return;
    }
    std::vector<int> orientation(contours);
    for (std::size_t c = 0; c < contours; ++c) orientation[c] = signedArea(shape.contours[c]) >= 0 ? 1 : -1;

    const std::size_t width = std::size_t(frame.width);
    std::vector<double> xs(width);
    for (std::size_t i = 0; i < width; ++i) xs[i] = texelCentre(frame, int(i), 0).x;
    const std::vector<MonotonePiece> pieces = monotonePieces(shape);
    std::vector<int> total, perContour;
    std::vector<Crossing> scratch;
    std::vector<NearestEdges> samples(contours);
    std::vector<NearestEdgeHint> hints(contours);
    std::vector<Vec2> lows(contours), highs(contours);
    std::vector<double> lastFlips(contours, 0.0);
    for (std::size_t c = 0; c < contours; ++c) {
        Shape one;
        one.contours.push_back(shape.contours[c]);
        outlineBounds(one, lows[c], highs[c]);
    }
    for (int row = 0; row < frame.height; ++row) {
        const double y = texelCentre(frame, 0, row).y;
        rowWindings(pieces, contours, y, xs, total, perContour, scratch);
        for (std::size_t i = 0; i < width; ++i) {
            const Vec2 p{xs[i], y};
            // The nearest counting contour gives all four values: channels
            // taken from different contours, each coloured on its own, would
            // disagree and draw specks. A contour whose box is farther than
            // the nearest so far cannot be nearer.
            std::size_t best = contours;
            for (std::size_t c = 0; c < contours; ++c) {
                if (!contourCounts(c, orientation, total[i], perContour, i, width)) continue;
                if (best != contours && boxFartherThan(p, lows[c], highs[c], std::fabs(samples[best].any.distance))) {
                    continue;
                }
                samples[c] = nearestEdges(shape.contours[c], p, hints[c]);
                if (best == contours || std::fabs(samples[c].any.distance) < std::fabs(samples[best].any.distance)) {
                    best = c;
                }
            }
            if (best == contours) {
                // Deep inside an overlap no contour counts: the one holding
                // the point most deeply stands in, its distance a lower bound
                // of the real one.
                for (std::size_t c = 0; c < contours; ++c) samples[c] = nearestEdges(shape.contours[c], p, hints[c]);
                best = fallbackContour(samples, perContour, i, width);
            }
            const ContourDistance d = facingFill(contourDistance(shape.contours[best], p, samples[best]),
                                                 filled(total[i]), lastFlips[best]);
            float* out = &field.texels[(std::size_t(row) * width + i) * 4];
            for (int k = 0; k < 3; ++k) out[k] = std::clamp(float(d.channels[k] * frame.scale), -limit, limit);
            out[3] = std::clamp(float(d.trueDistance * frame.scale), -limit, limit);
        }
    }
}

} // namespace facegen
