#pragma once
// The source fonts of the twelve embedded faces, carried in the module as
// zlib streams (about half a megabyte for all twelve): the font files the
// atlases were made from, as their npm packages ship them, so that letters
// beyond an atlas can be made from the face's own outlines at run time.
// Inflating one takes milliseconds and allocates the whole font: it belongs
// on a worker thread, never in a frame.

#include "fonts/zlib_inflate.h"

#include <cstdint>
#include <vector>

namespace fonts {

/// One face's source font as the module carries it.
struct SourceFont {
    const char* faceName;             ///< the `name` of the embedded face made from it
    const char* fileName;             ///< the font file's name in its npm package
    const unsigned char* deflated;    ///< the font file as one zlib stream
    uint64_t deflatedSize;            ///< bytes in deflated
    uint64_t inflatedSize;            ///< bytes of the font file
};

/// The source fonts in catalogue order (entry i belongs to the catalogue's
/// face i), defined with the font data.
extern const SourceFont embeddedSourceFonts[];

/// Entries in embeddedSourceFonts, counted where the table is defined.
extern const int embeddedSourceFontCount;

/// Source font of a catalogue entry; entry 0's for any index outside the
/// catalogue, as the catalogue's own face is.
const SourceFont& sourceFont(int index);

/// The font file of a catalogue entry's face, inflated into `bytes` (which
/// keeps its capacity for the next call); on a refusal `bytes` is empty.
InflateResult inflateSourceFont(int index, std::vector<unsigned char>& bytes);

} // namespace fonts
