#pragma once
// The records of a face made at run time as JSON: everything but the texels,
// which go to a raw file of their own.

#include "facegen/facegen.h"

#include <string>

namespace facedump {

/// What was asked for, written next to what was made.
struct DumpRequest {
    std::string fontPath;  ///< the font file the face was made from
    double emTexels = 64;  ///< atlas texels per em
    double range = 10;     ///< distance range, texels
};

/// The face's metrics, glyph records, missing characters and kerning as one
/// JSON object. Glyphs are arrays in the order of fonts::GlyphRecord's fields.
std::string faceJson(const facegen::GeneratedFace& face, const DumpRequest& request);

} // namespace facedump
