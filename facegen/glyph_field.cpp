#include "facegen/glyph_field.h"

#include "facegen/edge_coloring.h"
#include "facegen/error_correction.h"
#include "facegen/field_encoding.h"
#include "facegen/shape_cleanup.h"

namespace facegen {

bool makeGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, GlyphField& glyph, std::string& error)
{
    cleanUpShape(shape);
    if (!makeGlyphBox(shape, unitsPerEm, face, glyph.box, error)) return false;
    colorEdges(shape);
    DistanceField field;
    generateDistanceField(shape, glyph.box.frame, field);
    correctFieldErrors(field, shape, glyph.box.frame);
    encodeField(field, face.range, glyph.rgba);
    return true;
}

} // namespace facegen
