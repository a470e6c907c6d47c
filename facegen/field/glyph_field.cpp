#include "facegen/field/glyph_field.h"

#include "facegen/field/edge_coloring.h"
#include "facegen/outline/edge_math.h"
#include "facegen/field/error_correction.h"
#include "facegen/field/field_encoding.h"
#include "facegen/outline/outline_union.h"
#include "facegen/outline/shape_cleanup.h"
#include "facegen/outline/turn_backs.h"

#include <algorithm>
#include <string>
#include <utility>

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

static double texelsOf(const GlyphBox& box)
{
    return double(box.frame.width) * double(box.frame.height);
}

double glyphWork(const Shape& shape, const GlyphBox& box)
{
    double perTexel = texelWork;
    for (const Contour& contour : shape.contours) {
        for (const EdgeSegment& edge : contour.edges) perTexel += measureWorkOf(edge);
    }
    return texelsOf(box) * perTexel;
}

double glyphWorkApart(const Shape& shape, const GlyphBox& box)
{
    return glyphWork(shape, box) + texelsOf(box) * contourWork * double(shape.contours.size());
}

bool boxGlyph(Shape& shape, double unitsPerEm, const FaceScale& face, GlyphBox& box, std::string& error)
{
    cleanUpShape(shape);
    // The box follows the outline as drawn.
    return makeGlyphBox(shape, unitsPerEm, face, box, error);
}

bool withinGlyphWork(const Shape& shape, const GlyphBox& box, std::string& error)
{
    if (glyphWork(shape, box) <= maxGlyphWork) return true;
    std::size_t edges = 0;
    for (const Contour& contour : shape.contours) edges += contour.edges.size();
    error = "the glyph needs too much work (" + std::to_string(long(texelsOf(box))) + " texels by " +
            std::to_string(edges) + " edges)";
    return false;
}

void fillGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, const GlyphBox& box, GlyphField& glyph)
{
    glyph.box = box;
    // The field is made from its overlap-free form without turn-backs shorter
    // than an eighth of a texel, which lies that close to it. Merging may
    // take more edges, or curves where there were lines: a merged outline
    // that would ask for more work than allowed is left as it was drawn.
    removeTurnBacks(shape, unitsPerEm / face.emTexels / 8);
    const std::size_t mergedEdges = std::size_t(std::max(0.0, maxGlyphWork / texelsOf(box) - texelWork));
    Shape drawn = shape;
    OverlapMerge overlaps = mergeOverlaps(shape, unitsPerEm, mergedEdges);
    if (overlaps == OverlapMerge::merged && glyphWork(shape, box) > maxGlyphWork) {
        shape = std::move(drawn);
        overlaps = OverlapMerge::kept;
    }
    // Runs between corners shorter than a texel cannot be drawn sharp.
    colorEdges(shape, defaultCornerSine, 1.0 / box.frame.scale);
    // Kept overlaps are measured contour by contour, so that buried edges do
    // not count as outline; too many of them for the work allowed are taken
    // as one set like the rest, buried edges and all.
    if (overlaps != OverlapMerge::kept || glyphWorkApart(shape, box) > maxGlyphWork) poolEdges(shape);
    DistanceField field;
    generateDistanceField(shape, box.frame, field);
    correctFieldErrors(field, shape, box.frame);
    encodeField(field, face.range, glyph.rgba);
}

bool makeGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, GlyphField& glyph, std::string& error)
{
    GlyphBox box;
    if (!boxGlyph(shape, unitsPerEm, face, box, error) || !withinGlyphWork(shape, box, error)) return false;
    fillGlyphField(std::move(shape), unitsPerEm, face, box, glyph);
    return true;
}

} // namespace facegen
