#pragma once
// One glyph from outline to atlas texels: clean-up, colouring, box, field,
// error correction and encoding in the order they depend on each other.

#include "facegen/field/glyph_box.h"

#include <cstdint>
#include <string>
#include <vector>

namespace facegen {

/// A finished glyph field.
struct GlyphField {
    GlyphBox box;                     ///< where it goes and what it covers
    std::vector<std::uint8_t> rgba;   ///< box.frame.width × height texels, RGBA, bottom row first
};

/// Steps (edge_math.h) each texel of a field costs besides measuring edges:
/// its winding, its channels' checks and repairs.
constexpr double texelWork = 128;

/// Steps each texel costs per contour when the field keeps contours apart
/// (overlapping contours that could not be merged): which of them count
/// there, and the nearest edges of each. Otherwise the field takes all the
/// edges as one set.
constexpr double contourWork = 32;

/// Most work one glyph's field may ask for, in steps: each texel may measure
/// every edge of the outline (weighed by measureWork) and costs texelWork of
/// its own. With the limits of the overlap merge (outline_union.h,
/// polygon_pieces.h) and of the error correction's queries
/// (error_correction.h), one glyph takes at most about a tenth of a second
/// natively. Real glyphs at the embedded faces' scale take well under half
/// of it (the most, about 6e6, for Monoton's stacked accents); a hostile
/// outline beyond it (thousands of edges, or a box several em large) shows
/// as a missing character. Overlapping contours the field would have to keep
/// apart past it are taken as one set of edges, as if merged.
constexpr double maxGlyphWork = 1.6e7;

/// The work of the field of `shape` in `box`, in steps, with its edges taken
/// as one set.
double glyphWork(const Shape& shape, const GlyphBox& box);

/// The same with the contours kept apart (contourWork each).
double glyphWorkApart(const Shape& shape, const GlyphBox& box);

/// Cleans the outline (font units) up and finds its box. False, with a
/// reason in `error`, for an outline with nothing to draw or too large a box.
bool boxGlyph(Shape& shape, double unitsPerEm, const FaceScale& face, GlyphBox& box, std::string& error);

/// False, with a reason in `error`, when the field of a boxed outline would
/// ask for more than maxGlyphWork.
bool withinGlyphWork(const Shape& shape, const GlyphBox& box, std::string& error);

/// Makes the field of an outline that boxGlyph and withinGlyphWork passed.
/// The shape is taken by value: the merge and the colouring change it.
void fillGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, const GlyphBox& box, GlyphField& glyph);

/// The three steps in one: the field of an outline in font units. False, with
/// a reason in `error`, for an outline with nothing to draw, too large a box
/// or too much work.
bool makeGlyphField(Shape shape, double unitsPerEm, const FaceScale& face, GlyphField& glyph, std::string& error);

} // namespace facegen
