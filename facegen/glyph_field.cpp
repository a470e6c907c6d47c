#include "facegen/glyph_field.h"

#include "facegen/edge_coloring.h"
#include "facegen/error_correction.h"
#include "facegen/field_encoding.h"
#include "facegen/outline_union.h"
#include "facegen/shape_cleanup.h"
#include "facegen/turn_backs.h"

#include <string>

namespace facegen {

// Where no edge lies buried inside another contour, every edge bounds the
// ink, so each channel may come from the nearest edge of its colour anywhere
// in the outline rather than from the nearest contour alone: the channels
// then change smoothly where the nearest contour changes, as in a thin bar
// between two counters, instead of jumping from one contour's colours to
// another's. The field generator takes a contour's edges as a set, so one
// contour holding them all gives that.
static void poolEdges(Shape& shape)
{
    Contour pooled;
    for (const Contour& contour : shape.contours) {
        pooled.edges.insert(pooled.edges.end(), contour.edges.begin(), contour.edges.end());
    }
    shape.contours.assign(1, std::move(pooled));
}

bool makeGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, GlyphField& glyph, std::string& error)
{
    cleanUpShape(shape);
    // The box follows the outline as drawn.
    if (!makeGlyphBox(shape, unitsPerEm, face, glyph.box, error)) return false;
    double edges = 0;
    for (const Contour& contour : shape.contours) edges += double(contour.edges.size());
    const double texels = double(glyph.box.frame.width) * double(glyph.box.frame.height);
    if (texels * edges > maxGlyphWork) {
        error = "the glyph needs too much work (" + std::to_string(int(texels)) + " texels by " +
                std::to_string(int(edges)) + " edges)";
        return false;
    }
    // The field is made from its overlap-free form without turn-backs shorter
    // than an eighth of a texel, which lies that close to it; merging may
    // take more edges, but never more than the work allowed.
    removeTurnBacks(shape, unitsPerEm / face.emTexels / 8);
    const OverlapMerge overlaps = mergeOverlaps(shape, unitsPerEm, std::size_t(maxGlyphWork / texels));
    // Runs between corners shorter than a texel cannot be drawn sharp.
    colorEdges(shape, defaultCornerSine, 1.0 / glyph.box.frame.scale);
    if (overlaps != OverlapMerge::kept) poolEdges(shape);
    DistanceField field;
    generateDistanceField(shape, glyph.box.frame, field);
    correctFieldErrors(field, shape, glyph.box.frame);
    encodeField(field, face.range, glyph.rgba);
    return true;
}

} // namespace facegen
