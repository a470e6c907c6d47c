/*
 * Turns a decoded face atlas into a GL texture and lays out or measures single lines of text
 * against it. The create overloads and updatePages upload pixels and then hand over to adoptFace,
 * which points the atlas at the face's glyph and kerning tables. layout walks a string with those
 * tables: it looks up each glyph, kerns, emits a quad through quadOf and advances the pen. measure
 * runs layout from the origin and shrinks the resulting quads to their ink. The tables are
 * borrowed, so they must outlive their use here, and a texture stays until release is called with
 * its GL context current.
 */
#include "text/font_atlas.h"

#include "gl/gl_api.h"
#include "gl/texture.h"
#include "text/face_cache.h"

#include <algorithm>

namespace text {

namespace {

constexpr uint32_t spaceCodepoint = 0x0020;
constexpr uint32_t noBreakSpaceCodepoint = 0x00A0;
constexpr uint32_t questionMarkCodepoint = 0x003F;
constexpr int32_t questionMarkEntry = questionMarkCodepoint - 0x20;   // its place in the ASCII run

// Linear search from the front, so the first of duplicate entries wins; a count of zero or less
// finds nothing.
const fonts::GlyphRecord* scanForCodepoint(const fonts::GlyphRecord* glyphs, int32_t count, uint32_t codepoint)
{
    for (int32_t i = 0; i < count; ++i) {
        if (glyphs[i].codepoint == codepoint)
            return &glyphs[i];
    }
    return nullptr;
}

} // namespace

bool FontAtlas::create(const fonts::FontFace& face, bool mipmaps)
{
    // Released before anything can fail, so that a failed load leaves no texture of the previous
    // face behind.
    release();
    AtlasPixels pixels;
    if (!acquireAtlasPixels(face, pixels))
        return false;
    return create(face, pixels, mipmaps);
}

bool FontAtlas::create(const fonts::FontFace& face, const AtlasPixels& pixels, bool mipmaps)
{
    release();
    // The upload reads width × height × 4 bytes through a bare pointer, so a shorter buffer would
    // be read past its end: 512 × 256 texels need 524288 bytes.
    if (pixels.rgba == nullptr || pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba->size() < static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
        return false;

    gl::Texture atlasTexture;
    const bool created = atlasTexture.recreate(pixels.width, pixels.height, GL_RGBA8, GL_LINEAR, GL_CLAMP_TO_EDGE,
                                               pixels.rgba->data(), GL_RGBA, GL_UNSIGNED_BYTE, mipmaps);
    if (!created) {
        atlasTexture.release();
        return false;
    }
    // From here the name belongs to this atlas, and release deletes it. The tables follow only
    // after the upload, so a failure above leaves them as they were.
    texture = atlasTexture.id;
    adoptFace(face, pixels.width, pixels.height);
    return true;
}

bool FontAtlas::create(const fonts::FontFace& face, const AtlasPixels& pixels, const std::vector<AtlasPage>& pages)
{
    release();
    // A negative width is raised to 0 before the cast, which would otherwise wrap it to a huge
    // size; the next check then refuses it.
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(pixels.width, 0)) * 4;
    if (pixels.rgba == nullptr || pixels.width <= 0 || pixels.height <= 0 || face.atlasWidth != pixels.width ||
        face.atlasHeight != pixels.height + pageRows(pages) ||
        pixels.rgba->size() < rowBytes * static_cast<std::size_t>(pixels.height))
        return false;
    gl::Texture atlasTexture;
    // No row is left undefined: the image and the pages cover them all.
    bool created = atlasTexture.create(face.atlasWidth, face.atlasHeight, GL_RGBA8, GL_LINEAR, GL_CLAMP_TO_EDGE,
                                       nullptr, GL_RGBA, GL_UNSIGNED_BYTE, false);
    // Each step runs only if those before it succeeded, so the first failure stops all further
    // uploads and leads to one clean-up below.
    created = created && atlasTexture.update(0, 0, pixels.width, pixels.height, pixels.rgba->data(), GL_RGBA,
                                             GL_UNSIGNED_BYTE);
    for (const AtlasPage& page : pages) {
        created = created && page.rgba != nullptr && page.rgba->size() >= rowBytes * static_cast<std::size_t>(page.rows) &&
                  atlasTexture.update(0, page.firstRow, pixels.width, page.rows, page.rgba->data(), GL_RGBA,
                                      GL_UNSIGNED_BYTE);
    }
    if (!created) {
        atlasTexture.release();
        return false;
    }
    texture = atlasTexture.id;
    adoptFace(face, face.atlasWidth, face.atlasHeight);
    return true;
}

// Pages are matched by position in the two lists and compared by the identity of their pixel
// buffer, not by its bytes. New pixels therefore have to come in a new buffer: a page rewritten in
// place would be skipped as already uploaded.
bool FontAtlas::updatePages(const fonts::FontFace& face, const std::vector<AtlasPage>& pages,
                            const std::vector<AtlasPage>& uploaded, int& changed)
{
    changed = 0;
    // The texture cannot grow here. A face with another atlas size is turned away before anything
    // is touched, with `changed` at 0, and needs create.
    if (texture == 0 || face.atlasWidth != width || face.atlasHeight != height)
        return false;
    // A temporary wrapper around the existing texture name, filled in by hand so that its update
    // can be used; no new texture is made.
    gl::Texture atlasTexture;
    atlasTexture.id = texture;
    atlasTexture.width = width;
    atlasTexture.height = height;
    atlasTexture.internalFormat = GL_RGBA8;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    bool updated = true;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const AtlasPage& page = pages[i];
        // A page beyond the end of `uploaded` has no counterpart and so counts as changed.
        if (i < uploaded.size() && uploaded[i].rgba == page.rgba && uploaded[i].firstRow == page.firstRow)
            continue;
        ++changed;
        updated = updated && page.rgba != nullptr && page.rgba->size() >= rowBytes * static_cast<std::size_t>(page.rows) &&
                  atlasTexture.update(0, page.firstRow, width, page.rows, page.rgba->data(), GL_RGBA, GL_UNSIGNED_BYTE);
    }
    // Done even when an upload failed, so the tables are those of `face` whatever the result.
    adoptFace(face, width, height);
    return updated;
}

void FontAtlas::release()
{
    // Name 0 means no texture, so a repeated call makes no GL call.
    if (texture != 0) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    texture = 0;
}

void FontAtlas::adoptFace(const fonts::FontFace& face, int32_t atlasWidth, int32_t atlasHeight)
{
    width = atlasWidth;
    height = atlasHeight;
    pxRange = face.distanceRange;
    ascender = face.ascender;
    descender = face.descender;
    capHeight = face.capHeight;
    lineHeight = face.lineHeight;
    glyphs = face.glyphs;
    glyphCount = face.glyphCount;
    kerning = face.kerning;
    kerningCount = face.kerningCount;

    // The old fallback points into the previous face's table, so it is dropped before a new one is
    // looked up.
    fallback = nullptr;
    if (glyphs == nullptr)
        return;
    // The direct try is entry 0x3F - 0x20 = 31; the code point is compared as well, and a table
    // arranged otherwise is searched instead.
    if (glyphCount > questionMarkEntry && glyphs[questionMarkEntry].codepoint == questionMarkCodepoint)
        fallback = &glyphs[questionMarkEntry];
    else
        fallback = scanForCodepoint(glyphs, glyphCount, questionMarkCodepoint);
}

const fonts::GlyphRecord* findGlyphIn(const fonts::GlyphRecord* glyphs, int32_t glyphCount, uint32_t codepoint)
{
    if (glyphs == nullptr)
        return nullptr;
    // Every table starts with U+0020..U+007E in order, so ASCII is one index.
    if (codepoint >= 32 && codepoint <= 126) {
        // 'A' (65) gives entry 33. The entry counts only if it holds that code point; otherwise
        // the full search below decides.
        const int32_t entry = static_cast<int32_t>(codepoint - 32);
        if (entry < glyphCount && glyphs[entry].codepoint == codepoint)
            return &glyphs[entry];
    }
    return scanForCodepoint(glyphs, glyphCount, codepoint);
}

const fonts::GlyphRecord* FontAtlas::findGlyph(uint32_t codepoint) const
{
    return findGlyphIn(glyphs, glyphCount, codepoint);
}

// Binary search over (first, second), comparing `second` only when `first` is equal. Looking for
// (65, 84), an entry (65, 86) is greater, so the search goes on below it. A table out of order
// would make existing pairs go unfound.
float FontAtlas::kerningAdjustment(uint32_t first, uint32_t second) const
{
    if (kerning == nullptr || kerningCount <= 0)
        return 0.0f;
    // The table is ordered by the pair as signed integers.
    const int32_t a = static_cast<int32_t>(first);
    const int32_t b = static_cast<int32_t>(second);
    int32_t low = 0;
    int32_t high = kerningCount - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        const fonts::KerningPair& pair = kerning[middle];
        if (pair.first == a && pair.second == b)
            return pair.adjustment;
        const bool entryGreater = pair.first > a || (pair.first == a && pair.second > b);
        if (entryGreater)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return 0.0f;
}

// `index` is not checked and must lie within the table, and adoptFace must have set a size that is
// not zero, since the box is divided by it. A left edge at texel 64 of a 512 wide atlas gives s0 =
// 0.125.
GlyphQuad FontAtlas::quadOf(int32_t index, float penX, float penY, int32_t charIndex, uint32_t codepoint) const
{
    const fonts::GlyphRecord& glyph = glyphs[index];
    const float atlasWidth = static_cast<float>(width);
    const float atlasHeight = static_cast<float>(height);
    GlyphQuad quad;
    quad.x0 = penX + glyph.planeLeft;
    quad.y0 = penY + glyph.planeBottom;
    quad.x1 = penX + glyph.planeRight;
    quad.y1 = penY + glyph.planeTop;
    quad.s0 = static_cast<float>(glyph.atlasLeft) / atlasWidth;
    quad.t0 = static_cast<float>(glyph.atlasBottom) / atlasHeight;
    quad.s1 = static_cast<float>(glyph.atlasRight) / atlasWidth;
    quad.t1 = static_cast<float>(glyph.atlasTop) / atlasHeight;
    quad.charIndex = charIndex;
    quad.codepoint = codepoint;
    quad.glyphIndex = index;
    // An index means something only together with its table, so the quad carries both.
    quad.faceGlyphs = glyphs;
    return quad;
}

// Quads are appended and `out` is not cleared, so several runs can share one vector; `indexBase`
// shifts their character indices to match.
float FontAtlas::layout(const std::u32string& text, std::vector<GlyphQuad>& out, float spacing, float startX,
                        float startY, int32_t indexBase) const
{
    if (text.empty())
        return 0.0f;

    float penX = startX;
    uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        const fonts::GlyphRecord* glyph = findGlyph(c);
        if (glyph == nullptr) {
            // No face carries U+00A0: it takes the space's advance.
            if (c == spaceCodepoint || c == noBreakSpaceCodepoint)
                glyph = scanForCodepoint(glyphs, glyphCount, spaceCodepoint);
            else
                glyph = fallback;
            if (glyph == nullptr)
                continue;   // skipped: no pen move, previous unchanged, index still counted
        }

        // Kerning follows the characters of the string, not a substituted glyph.
        if (previous != 0)
            penX += kerningAdjustment(previous, c);

        // A glyph without a box, such as a space, gets no quad but still moves the pen. The
        // subtraction yields the table index because found and fallback glyphs alike point into
        // `glyphs`.
        if (glyph->atlasRight > glyph->atlasLeft)
            out.push_back(quadOf(static_cast<int32_t>(glyph - glyphs), penX, startY,
                                 indexBase + static_cast<int32_t>(i), c));

        penX += glyph->advance + spacing;
        previous = c;
    }
    // With advances 0.5 and 0.6, spacing 0.1 and no kerning, the pen ends 1.3 from the start and
    // the result is 1.2.
    return penX - startX - spacing;
}

bool FontAtlas::measure(const std::u32string& text, float spacing, float& minX, float& minY, float& maxX,
                        float& maxY) const
{
    std::vector<GlyphQuad> scratch;
    return measure(text, spacing, scratch, minX, minY, maxX, maxY);
}

bool FontAtlas::measure(const std::u32string& text, float spacing, std::vector<GlyphQuad>& scratch, float& minX,
                        float& minY, float& maxX, float& maxY) const
{
    // Clearing keeps the vector's capacity, which is what spares a reused one new allocations.
    scratch.clear();
    layout(text, scratch, spacing, 0.0f, 0.0f, 0);
    return measureQuads(scratch, minX, minY, maxX, maxY);
}

bool FontAtlas::measureQuads(const std::vector<GlyphQuad>& scratch, float& minX, float& minY, float& maxX,
                             float& maxY) const
{
    // Text of spaces alone ends here, as it produces no quads.
    if (scratch.empty())
        return false;

    // The atlas boxes carry a margin of range / 2 + 2 atlas pixels around the
    // outline; convert it to em through the first quad and take it off.
    float margin = 0.0f;
    if (height > 0) {
        const GlyphQuad& first = scratch.front();
        // Em per atlas texel times the margin in texels. A first quad 1 em tall over 40 texels
        // with a range of 8 gives 1 / 40 × (4 + 2) = 0.15 em. That one scale serves all the quads,
        // so they must come from this face.
        margin = (first.y1 - first.y0) / ((first.t1 - first.t0) * static_cast<float>(height)) *
                 (0.5f * pxRange + 2.0f);
    }

    // Start values far outside any layout in em, so the first quad replaces them.
    float boxMinX = 1e9f;
    float boxMinY = 1e9f;
    float boxMaxX = -1e9f;
    float boxMaxY = -1e9f;
    for (const GlyphQuad& quad : scratch) {
        boxMinX = std::min(boxMinX, quad.x0 + margin);
        boxMinY = std::min(boxMinY, quad.y0 + margin);
        boxMaxX = std::max(boxMaxX, quad.x1 - margin);
        boxMaxY = std::max(boxMaxY, quad.y1 - margin);
    }
    minX = boxMinX;
    minY = boxMinY;
    maxX = boxMaxX;
    maxY = boxMaxY;
    // Taking off the margin can leave nothing of a tiny box, which then counts as no ink.
    return boxMaxX > boxMinX && boxMaxY > boxMinY;
}

} // namespace text
