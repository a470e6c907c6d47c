#include "facegen/distance_field.h"

#include "facegen/contour_distance.h"
#include "facegen/scanline_winding.h"
#include "facegen/shape_cleanup.h"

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

// Picks the contour whose distances describe the texel. A contour counts when
// crossing its outline here would change whether the point is filled: that
// leaves out edges buried inside another contour (overlaps) and keeps both
// walls of a ring. Where no contour qualifies (deep inside an overlap) the
// contour holding the point most deeply stands in; its distance is then a
// lower bound of the real one.
static std::size_t chooseContour(const std::vector<ContourDistance>& samples, const std::vector<int>& orientation,
                                 int total, const std::vector<int>& perContour, std::size_t column, std::size_t width)
{
    std::size_t best = samples.size();
    for (std::size_t c = 0; c < samples.size(); ++c) {
        const int own = perContour[c * width + column];
        const int across = own != 0 ? total - own : total + orientation[c];
        if (filled(across) == filled(total)) continue;
        if (best == samples.size() || std::fabs(samples[c].trueDistance) < std::fabs(samples[best].trueDistance)) {
            best = c;
        }
    }
    if (best != samples.size()) return best;
    best = 0;
    for (std::size_t c = 1; c < samples.size(); ++c) {
        const bool holds = perContour[c * width + column] != 0;
        const bool bestHolds = perContour[best * width + column] != 0;
        if (holds != bestHolds) {
            if (holds) best = c;
            continue;
        }
        const bool farther = std::fabs(samples[c].trueDistance) > std::fabs(samples[best].trueDistance);
        if (holds ? farther : !farther) best = c;
    }
    return best;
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
    std::vector<int> total, perContour;
    std::vector<Crossing> scratch;
    std::vector<ContourDistance> samples(contours);
    std::vector<NearestEdgeHint> hints(contours);
    for (int row = 0; row < frame.height; ++row) {
        const double y = texelCentre(frame, 0, row).y;
        rowWindings(shape, y, xs, total, perContour, scratch);
        for (std::size_t i = 0; i < width; ++i) {
            const Vec2 p{xs[i], y};
            for (std::size_t c = 0; c < contours; ++c) samples[c] = contourDistance(shape.contours[c], p, hints[c]);
            const ContourDistance& chosen = samples[chooseContour(samples, orientation, total[i], perContour, i, width)];
            // The winding decides the side; the chosen contour's own sign is
            // flipped as a whole where it disagrees (a contour wound the other
            // way round, or a self-intersecting one), keeping its channels'
            // relations intact.
            const bool inside = filled(total[i]);
            const double flip = (chosen.trueDistance > 0) == inside ? frame.scale : -frame.scale;
            float* out = &field.texels[(std::size_t(row) * width + i) * 4];
            for (int k = 0; k < 3; ++k) out[k] = std::clamp(float(chosen.channels[k] * flip), -limit, limit);
            const double alpha = std::fabs(chosen.trueDistance) * frame.scale;
            out[3] = std::clamp(float(inside ? alpha : -alpha), -limit, limit);
        }
    }
}

} // namespace facegen
