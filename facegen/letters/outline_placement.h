#pragma once
// Moving and measuring whole outlines, as the letter composer places
// accents: boxes, affine maps that keep the fill's winding, and the ink
// a horizontal line crosses.

#include "facegen/outline/shape.h"

#include <optional>
#include <utility>
#include <vector>

namespace facegen {

/// A box round an outline, font units, y up.
struct OutlineBox {
    double left = 0;    ///< smallest x
    double bottom = 0;  ///< smallest y
    double right = 0;   ///< largest x
    double top = 0;     ///< largest y
};

/// x' = a x + b y + e, y' = c x + d y + f.
struct AffineMap {
    double a = 1;  ///< x from x
    double b = 0;  ///< x from y
    double c = 0;  ///< y from x
    double d = 1;  ///< y from y
    double e = 0;  ///< x shift
    double f = 0;  ///< y shift
};

/// The outline's box (curve extrema included), or none for an empty outline.
std::optional<OutlineBox> boxOf(const std::vector<Contour>& contours);

/// Middle of the box along x.
double centreX(const OutlineBox& box);

/// The contours mapped; a mirroring map also reverses each contour so the
/// fill keeps its winding.
std::vector<Contour> transformed(const std::vector<Contour>& contours, const AffineMap& map);

/// The contours moved by (dx, dy).
std::vector<Contour> translated(const std::vector<Contour>& contours, double dx, double dy);

/// Ink intervals (non-zero winding) along the horizontal line at `y`, left
/// to right, with curves taken as 16 straight pieces.
std::vector<std::pair<double, double>> inkSpans(const std::vector<Contour>& contours, double y);

} // namespace facegen
