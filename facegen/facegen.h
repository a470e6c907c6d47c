#pragma once
// What the rest of the module uses of facegen: a whole face made from a font
// file in memory, laid out as the embedded faces are: the same characters in
// the same table order, glyph boxes packed by the same rule into an atlas
// 1024 texels wide, RGBA8 texels bottom row first (as a decoded embedded
// atlas, ready for the same upload), and glyph and kerning records of the
// embedded formats. No OpenGL here.
//
// Made in stages, a folder each: font/ opens the font once (FreeType for the
// outlines, HarfBuzz for shaping, metrics and kerning); letters/ composes the
// accented letters a font lacks; outline/ is the geometry of outlines
// (edges, clean-up, overlap merging, winding, distances); field/ makes one
// glyph's multi-channel distance field; face/ boxes, packs and draws every
// glyph of the face and writes its records, or makes single letters for a
// face that shows more than it was made with (letter_font.h).

#include "facegen/face/letter_font.h"
#include "facegen/field/face_scale.h"
#include "facegen/font/font_limits.h"
#include "fonts/font_face.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace facegen {

/// Atlas width of every face, texels.
constexpr int generatedAtlasWidth = 1024;

/// Texels of all glyph boxes of a face together, at most: eight times the largest
/// embedded atlas. A font whose glyphs are larger (a few em each) is refused before
/// its fields and atlas take gigabytes, and its atlas stays within every GL 4.1
/// driver's largest texture.
constexpr double maxFaceTexels = double(generatedAtlasWidth) * 8192.0;

/// Rows of an atlas, at most: the largest texture every GL 4.1 driver takes.
constexpr int maxAtlasRows = 16384;

/// A face made at run time; owns everything the records point into.
struct GeneratedFace {
    std::string displayName;                 ///< family and style as the font names them
    int atlasWidth = 0;                      ///< texels per row
    int atlasHeight = 0;                     ///< rows
    float distanceRange = 0;                 ///< distance span of the 0..1 channel values, texels
    std::vector<std::uint8_t> rgba;          ///< atlasWidth × atlasHeight texels, RGBA, bottom row first
    std::vector<fonts::GlyphRecord> glyphs;   ///< one per character, in table order
    std::vector<fonts::KerningPair> kerning;  ///< ascending by (first, second)
    std::vector<char32_t> missing;           ///< characters the face cannot draw, drawn as its "?"
    float ascender = 0;                      ///< em above the baseline
    float descender = 0;                     ///< em, negative
    float lineHeight = 0;                    ///< em
    float capHeight = 0;                     ///< em, height of flat capitals
};

/// Shared between the thread that builds a face and the one that watches it.
struct FaceBuildProgress {
    std::atomic<bool> stop{false};    ///< set by the watcher; the build ends before the next glyph
    std::atomic<int> glyphsDone{0};   ///< glyph fields finished so far
    std::atomic<int> glyphsTotal{0};  ///< glyph fields to make, known once the outlines are read
};

/// How a build ended.
enum class FaceBuildResult {
    built,    ///< `face` holds the whole face
    stopped,  ///< the stop flag was seen between glyphs; `face` is left empty
    refused,  ///< the font cannot make a face; the reason is in `error`
};

/// Makes the face of the font in `bytes` (face 0) at the given atlas scale.
/// An accented letter the font lacks is composed from its base letter and
/// the font's accents, as the embedded faces' letters are (letter_composer.h),
/// and kerns as its base letter. A character that still cannot be drawn
/// (missing and not composable, or refused by the outline reader or the field
/// maker) is listed in `missing` and gets the "?" glyph's box and advance, as
/// the text code shows characters a face lacks.
FaceBuildResult buildGeneratedFace(const unsigned char* bytes, std::size_t size, const FaceScale& scale,
                                   FaceBuildProgress& progress, GeneratedFace& face, std::string& error);

} // namespace facegen
