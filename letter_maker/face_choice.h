#pragma once
// Which face the letters show: one of the built-in faces, or the face made
// from a font file. Both can grow letters beyond their atlas, made from the
// font they came from: the built-in face's source font, carried in the
// module, or the file's own bytes.

#include "facegen/facegen.h"
#include "font_file/file_face.h"
#include "fonts/font_face.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lettermaker {

/// A face the letters can show.
struct FaceChoice {
    int32_t builtIn = -1;                              ///< the "Font" entry, or -1
    std::shared_ptr<const fontfile::FileFace> file;    ///< the font file's face, or null

    /// The built-in face of a "Font" entry.
    static FaceChoice ofBuiltIn(int32_t entry) { return FaceChoice{entry, nullptr}; }
    /// The face made from a font file.
    static FaceChoice ofFile(std::shared_ptr<const fontfile::FileFace> face) { return FaceChoice{-1, std::move(face)}; }

    /// Whether it names a face at all.
    bool any() const { return builtIn >= 0 || file != nullptr; }
    bool operator==(const FaceChoice& other) const { return builtIn == other.builtIn && file == other.file; }
    bool operator!=(const FaceChoice& other) const { return !(*this == other); }

    /// The face's own record: its atlas and tables as made. Needs any().
    const fonts::FontFace& record() const;
    /// The name the log lines give the face.
    std::string displayName() const;
};

/// The scale a face's letters were made at: texels to the em from its glyph
/// boxes, the distance range from its record.
facegen::FaceScale scaleOf(const fonts::FontFace& face);

/// The font file a face's letters come from.
struct FontBytes {
    const unsigned char* data = nullptr;   ///< its bytes: the file face's own, or `inflated`
    std::size_t size = 0;                  ///< bytes at data
    std::vector<unsigned char> inflated;   ///< a built-in face's source font, inflated
};

/// The font file of `face`; false, with a reason, when it cannot be had.
/// Inflates a built-in face's source font: milliseconds of work, never for a frame.
bool fontBytesOf(const FaceChoice& face, FontBytes& bytes, std::string& problem);

} // namespace lettermaker
