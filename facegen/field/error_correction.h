#pragma once
// Repairs the places where the three colour channels would draw something the
// outline does not have. The true distance in alpha is the referee: it is
// never wrong about which side of the outline a point lies on.

#include "facegen/field/distance_field.h"

namespace facegen {

/// What the correction changed, for tests and reports.
struct CorrectionCounts {
    int sideFixes = 0;          ///< texels whose median lay on the wrong side, set to the true distance
    int interpolationFixes = 0; ///< texels set to their median to remove a false edge between texels
    long outlineQueries = 0;    ///< exact distances asked of the outline (never more than the field's texels)
    double queryWork = 0;       ///< their work in steps (outline_distance.h), at most one query past maxQueryWork
};

/// Work the outline's distance queries may take for one field, in steps
/// (edge_math.h): about 20 ms natively. Real glyphs take well under half of
/// it (the most, about 1.3e6, for Monoton's stacked accents); past it, the
/// field's own true distances judge, so a hostile outline (thousands of
/// edges, all about as near) cannot make the correction hold its thread up.
constexpr double maxQueryWork = 3.0e6;

/// Median of three values.
float median3(float a, float b, float c);

/// Two passes over a field from generateDistanceField:
/// 1. a texel whose channel median lies on the other side of the outline than
///    its true distance gets the true distance in all three channels;
/// 2. two neighbouring texels (across a side or a diagonal) that are on the
///    same side with no outline between them, yet whose channels,
///    interpolated as the shader interpolates them, have a median crossing
///    the edge value somewhere between, both get their median in all three
///    channels. Without the outline, "no outline between them" is known only
///    where their true distances add up to more than their spacing.
CorrectionCounts correctFieldErrors(DistanceField& field);

/// The same with the outline at hand (in the frame the field was made in):
/// then a suspect blend is judged by the outline's exact distance at that
/// point, so texels near the outline are checked too and the channels that
/// keep a corner sharp are left alone. At most one query per texel and
/// maxQueryWork in all; beyond that the field's own true distances judge.
CorrectionCounts correctFieldErrors(DistanceField& field, const Shape& shape, const FieldFrame& frame);

} // namespace facegen
