#include "facegen/glyph_field.h"

#include "facegen/edge_coloring.h"
#include "facegen/error_correction.h"
#include "facegen/field_encoding.h"
#include "facegen/outline_union.h"
#include "facegen/shape_cleanup.h"
#include "facegen/turn_backs.h"

#include <string>

namespace facegen {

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
    mergeOverlaps(shape, unitsPerEm, std::size_t(maxGlyphWork / texels));
    // Runs between corners shorter than a texel cannot be drawn sharp.
    colorEdges(shape, defaultCornerSine, 1.0 / glyph.box.frame.scale);
    DistanceField field;
    generateDistanceField(shape, glyph.box.frame, field);
    correctFieldErrors(field, shape, glyph.box.frame);
    encodeField(field, face.range, glyph.rgba);
    return true;
}

} // namespace facegen
