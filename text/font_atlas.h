#pragma once
// A loaded font: the atlas texture of one embedded face plus references to
// its glyph and kerning tables, with single-line layout and measuring.

#include "fonts/font_face.h"
#include "text/atlas_pixels.h"
#include "text/glyph_quad.h"

#include <cstdint>
#include <string>
#include <vector>

namespace text {

/// The glyph of a code point in a face's table, or null when the table lacks it.
const fonts::GlyphRecord* findGlyphIn(const fonts::GlyphRecord* glyphs, int32_t glyphCount, uint32_t codepoint);

/// Run-time form of one FontFace. Owns only its texture; the tables stay
/// with the constant face. Destruction makes no GL call: release first.
struct FontAtlas {
    uint32_t texture = 0;                  ///< GL texture name of the atlas, 0 = none
    int32_t width = 0;                     ///< width of the decoded atlas image
    int32_t height = 0;                    ///< height of the decoded atlas image
    float pxRange = 8.0f;                  ///< distance range of the atlas, atlas pixels
    float ascender = 0.8f;                 ///< em above the baseline
    float descender = -0.2f;               ///< em, negative
    float capHeight = 0.7f;                ///< em, height of flat capitals
    float lineHeight = 1.2f;               ///< em
    const fonts::GlyphRecord* glyphs = nullptr;   ///< the face's glyph table
    int32_t glyphCount = 0;                ///< entries in glyphs
    const fonts::KerningPair* kerning = nullptr;  ///< the face's kerning table, ascending by (first, second)
    int32_t kerningCount = 0;              ///< entries in kerning
    const fonts::GlyphRecord* fallback = nullptr; ///< glyph drawn for characters the face lacks ("?"), or none

    /// Builds the atlas texture of `face` (decoding it at most once per
    /// process) and takes its tables; needs a current GL context. On failure
    /// texture is 0 and every other field keeps its value. Without `mipmaps`
    /// the texture has level 0 only, sampled linearly; its owner generates the
    /// other levels when it first needs them.
    bool create(const fonts::FontFace& face, bool mipmaps = true);

    /// The same for a face whose atlas is already decoded (a face made at run
    /// time): `pixels` is uploaded as it stands, bottom row first, and must
    /// hold width × height RGBA texels. The tables stay with `face`.
    bool create(const fonts::FontFace& face, const AtlasPixels& pixels, bool mipmaps = true);

    /// The same for a face grown at run time: its decoded atlas from the bottom
    /// row and the pages of letters made for it above, in one texture as tall
    /// as the record's atlas (every row of which they cover). Level 0 only.
    bool create(const fonts::FontFace& face, const AtlasPixels& pixels, const std::vector<AtlasPage>& pages);

    /// Uploads the pages of `pages` whose pixels are not those of the page at the
    /// same place in `uploaded` (the pages this texture holds), and takes the
    /// tables of `face`, whose atlas must be as tall as the texture. True when
    /// every upload went through; `changed` counts the pages uploaded (the caller
    /// regenerates mipmaps it uses when it is not 0).
    bool updatePages(const fonts::FontFace& face, const std::vector<AtlasPage>& pages,
                     const std::vector<AtlasPage>& uploaded, int& changed);

    /// Deletes the texture if any; every other field keeps its value.
    void release();

    /// Takes the tables and metrics of `face` for an atlas of the given size,
    /// without touching the texture; create does this after a successful upload.
    void adoptFace(const fonts::FontFace& face, int32_t atlasWidth, int32_t atlasHeight);

    /// The glyph of a code point, or null when the face lacks it.
    const fonts::GlyphRecord* findGlyph(uint32_t codepoint) const;

    /// Kerning adjustment in em between two neighbours; 0 when the pair is absent.
    float kerningAdjustment(uint32_t first, uint32_t second) const;

    /// The quad of the glyph at entry `index` of the table drawn from the pen position
    /// (penX, penY), for the character at `charIndex` of the string (`codepoint`).
    GlyphQuad quadOf(int32_t index, float penX, float penY, int32_t charIndex, uint32_t codepoint) const;

    /// Lays `text` out on one line from the pen start (startX, startY),
    /// appending one quad per visible glyph to `out`; letter spacing in em
    /// follows every glyph. Returns the advance width without the last spacing.
    float layout(const std::u32string& text, std::vector<GlyphQuad>& out, float spacing, float startX, float startY,
                 int32_t indexBase) const;

    /// Ink box of `text` in em (baseline at y = 0); false when it has no ink,
    /// leaving the outputs untouched.
    bool measure(const std::u32string& text, float spacing, float& minX, float& minY, float& maxX,
                 float& maxY) const;

    /// Ink box in em of glyph quads laid out with this face (a shaped name's, say); false
    /// when they have no ink, leaving the outputs untouched.
    bool measureQuads(const std::vector<GlyphQuad>& quads, float& minX, float& minY, float& maxX, float& maxY) const;

    /// As measure, laying out into `scratch` (cleared first) so that a caller
    /// that keeps it between frames does not allocate. Afterwards `scratch`
    /// holds the layout of `text` from (0, 0) with index base 0.
    bool measure(const std::u32string& text, float spacing, std::vector<GlyphQuad>& scratch, float& minX,
                 float& minY, float& maxX, float& maxY) const;
};

} // namespace text
