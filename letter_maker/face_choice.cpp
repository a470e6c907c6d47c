/*
 * Resolves a chosen face, built-in or from a font file, to its record, its display name, the scale
 * its letters were made at and the font bytes they come from. A file's face takes precedence over
 * the built-in entry throughout, and font bytes are either borrowed from the file face or inflated
 * into the caller's FontBytes.
 */
#include "letter_maker/face_choice.h"

#include "fonts/font_catalogue.h"
#include "fonts/font_sources.h"

#include <cmath>

namespace lettermaker {

const fonts::FontFace& FaceChoice::record() const
{
    return file != nullptr ? file->record : fonts::fontFace(builtIn);
}

std::string FaceChoice::displayName() const
{
    if (file != nullptr)
        return file->displayName;
    return fonts::fontDisplayName(builtIn);
}

facegen::FaceScale scaleOf(const fonts::FontFace& face)
{
    // Every box is a whole number of texels holding the glyph's plane box,
    // so the tallest box gives texels per em to a small fraction of one.
    facegen::FaceScale scale;
    double tallest = 0;
    for (int32_t i = 0; i < face.glyphCount; ++i) {
        const fonts::GlyphRecord& glyph = face.glyphs[i];
        const double em = double(glyph.planeTop) - double(glyph.planeBottom);
        const int32_t rows = glyph.atlasTop - glyph.atlasBottom;
        // Only a strictly taller box replaces the scale, and a face without a usable box keeps the
        // default. A box of 41 rows over 1.28 em gives 32.03, rounded to 32 texels per em.
        if (rows > 0 && em > 0 && rows > tallest) {
            tallest = rows;
            scale.emTexels = std::round(rows / em);
        }
    }
    if (face.distanceRange > 0)
        scale.range = face.distanceRange;
    return scale;
}

bool fontBytesOf(const FaceChoice& face, FontBytes& bytes, std::string& problem)
{
    bytes = FontBytes();
    if (face.file != nullptr) {
        if (face.file->fontBytes == nullptr || face.file->fontBytes->empty()) {
            problem = "its font file's bytes are not kept";
            return false;
        }
        // Borrowed, not copied: the pointer holds only while the file face keeps its bytes.
        bytes.data = face.file->fontBytes->data();
        bytes.size = face.file->fontBytes->size();
        return true;
    }
    if (face.builtIn < 0) {
        problem = "no face is chosen";
        return false;
    }
    switch (fonts::inflateSourceFont(face.builtIn, bytes.inflated)) {
    case fonts::InflateResult::inflated:
        // The data points into this same object's vector, so a copy of the struct would still
        // point at the first one's bytes.
        bytes.data = bytes.inflated.data();
        bytes.size = bytes.inflated.size();
        return true;
    case fonts::InflateResult::outOfMemory:
        problem = "its source font could not be inflated (out of memory)";
        return false;
    case fonts::InflateResult::corrupt:
        break;
    }
    problem = "its source font is damaged";
    return false;
}

} // namespace lettermaker
