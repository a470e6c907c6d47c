#pragma once
// The glyph vertex as the text vertex shader reads it.

namespace text {

/// One glyph-mesh vertex: three vec4 attributes, 48 bytes.
struct TextVertex {
    float aPosUV[4];   ///< x, y: position in output pixels, origin bottom-left; z, w: atlas s, t
    float aA[4];       ///< x, y: per-quad values of the caller; z, w: the corner's place in the quad
    float aB[4];       ///< per-quad vector of the caller
};
static_assert(sizeof(TextVertex) == 48, "TextVertex is read as three vec4 attributes with stride 48");

} // namespace text
