#include "facegen/generated_face.h"

#include "facegen/atlas_packing.h"
#include "facegen/face_characters.h"
#include "facegen/glyph_field.h"
#include "facegen/letter_composer.h"
#include "facegen/outline_font.h"
#include "facegen/shaping_font.h"
#include "facegen/shaping_tables.h"

#include <cstring>
#include <utility>

namespace facegen {

namespace {

constexpr char32_t questionMark = U'?';

/// One character on its way to a glyph record.
struct PendingGlyph {
    char32_t codepoint = 0;  ///< the character
    bool usable = false;     ///< the font draws it (possibly with no ink, as a space)
    double advance = 0;      ///< pen advance, font units
    char32_t kernsAs = 0;    ///< the character whose kerning it takes
    Shape shape;             ///< outline, font units; emptied once the field is made
    bool hasField = false;   ///< a field was made and is in `field`
    GlyphField field;        ///< the finished field
    int packIndex = -1;      ///< entry in the packing list when it has a field
};

text::GlyphRecord recordOf(const PendingGlyph& g, double unitsPerEm, const std::vector<PackedBox>& packed)
{
    text::GlyphRecord r{};
    r.codepoint = uint32_t(g.codepoint);
    r.advance = float(g.advance / unitsPerEm);
    if (!g.hasField) return r;
    const PackedBox& p = packed[size_t(g.packIndex)];
    r.planeLeft = float(g.field.box.planeLeft);
    r.planeBottom = float(g.field.box.planeBottom);
    r.planeRight = float(g.field.box.planeRight);
    r.planeTop = float(g.field.box.planeTop);
    r.atlasLeft = p.left;
    r.atlasBottom = p.bottom;
    r.atlasRight = p.left + p.width;
    r.atlasTop = p.bottom + p.height;
    return r;
}

void copyField(const GlyphField& field, const PackedBox& at, GeneratedFace& face)
{
    const size_t rowBytes = size_t(at.width) * 4;
    for (int row = 0; row < at.height; ++row) {
        const std::uint8_t* from = field.rgba.data() + size_t(row) * rowBytes;
        std::uint8_t* to = face.rgba.data() + (size_t(at.bottom + row) * size_t(face.atlasWidth) + size_t(at.left)) * 4;
        std::memcpy(to, from, rowBytes);
    }
}

/// Reads every character's letter, the font's own or composed from its
/// base letter and accents; false (with a reason) when the font draws none.
bool readLetters(const OutlineFont& font, const unsigned char* bytes, std::size_t size,
                 std::vector<PendingGlyph>& glyphs, std::string& error)
{
    ShapingFont* shaping = createShapingFont(bytes, size);
    // A face made at run time has no other font at hand: a font without an
    // anchored horn of its own gets the horn the generator lends.
    LetterComposer* composer = createLetterComposer({&font, shaping, nullptr, nullptr});
    bool any = false;
    for (char32_t c : faceCharacters()) {
        PendingGlyph g;
        g.codepoint = c;
        if (const FaceLetter* letter = faceLetter(*composer, c)) {
            g.usable = true;
            g.advance = letter->advance;
            g.kernsAs = letter->kernsAs;
            // Contours without area of their own draw nothing: a glyph of
            // only those is blank, as a space is (the composer has cleaned
            // every outline up).
            g.shape = letter->shape;
            any = true;
        }
        glyphs.push_back(std::move(g));
    }
    releaseLetterComposer(composer);
    releaseShapingFont(shaping);
    if (!any) error = "the font draws none of the characters a face needs";
    return any;
}

} // namespace

FaceBuildResult buildGeneratedFace(const unsigned char* bytes, std::size_t size, const FaceScale& scale,
                                   FaceBuildProgress& progress, GeneratedFace& face, std::string& error)
{
    face = GeneratedFace();
    OutlineFont* font = createOutlineFont(bytes, size, error);
    if (font == nullptr) return FaceBuildResult::refused;
    const double upem = unitsPerEm(*font);
    std::vector<PendingGlyph> glyphs;
    const bool readAny = readLetters(*font, bytes, size, glyphs, error);
    const std::string name = faceDisplayName(*font);
    releaseOutlineFont(font);
    if (!readAny) return FaceBuildResult::refused;

    int withInk = 0;
    for (const PendingGlyph& g : glyphs) withInk += (g.usable && !g.shape.contours.empty()) ? 1 : 0;
    progress.glyphsTotal = withInk;
    progress.glyphsDone = 0;

    std::vector<PackedBox> packed;
    double fieldTexels = 0;
    for (PendingGlyph& g : glyphs) {
        if (!g.usable || g.shape.contours.empty()) continue;
        if (progress.stop.load()) return FaceBuildResult::stopped;
        std::string reason;
        if (makeGlyphField(std::move(g.shape), upem, scale, g.field, reason)) {
            fieldTexels += double(g.field.box.frame.width) * double(g.field.box.frame.height);
            if (fieldTexels > maxFaceTexels) {
                face = GeneratedFace();
                error = "its glyphs are too large for one atlas (over " +
                        std::to_string(int(maxFaceTexels / generatedAtlasWidth)) + " rows of " +
                        std::to_string(generatedAtlasWidth) + " texels)";
                return FaceBuildResult::refused;
            }
            g.hasField = true;
            g.packIndex = int(packed.size());
            packed.push_back({g.codepoint, g.field.box.frame.width, g.field.box.frame.height, 0, 0});
        } else {
            g.usable = false;  // too large or too much work: shown as a missing character
        }
        g.shape = Shape();
        progress.glyphsDone.fetch_add(1);
    }
    if (progress.stop.load()) return FaceBuildResult::stopped;

    face.displayName = name;
    face.atlasWidth = generatedAtlasWidth;
    face.atlasHeight = packAtlasBoxes(packed, generatedAtlasWidth);
    if (face.atlasHeight < 0) {
        face = GeneratedFace();
        error = "a glyph is wider than the atlas";
        return FaceBuildResult::refused;
    }
    if (face.atlasHeight > maxAtlasRows) {
        const int rows = face.atlasHeight;
        face = GeneratedFace();
        error = "its glyphs need an atlas of " + std::to_string(rows) + " rows, more than a texture holds";
        return FaceBuildResult::refused;
    }
    face.distanceRange = float(scale.range);
    face.rgba.assign(size_t(face.atlasWidth) * size_t(face.atlasHeight) * 4, 0);

    text::GlyphRecord shownForMissing{};
    std::vector<KernedCharacter> kerned;
    for (const PendingGlyph& g : glyphs) {
        if (!g.usable) continue;
        if (g.hasField) copyField(g.field, packed[size_t(g.packIndex)], face);
        if (g.codepoint == questionMark) shownForMissing = recordOf(g, upem, packed);
        kerned.push_back({g.codepoint, g.kernsAs});
    }
    for (const PendingGlyph& g : glyphs) {
        if (g.usable) {
            face.glyphs.push_back(recordOf(g, upem, packed));
            continue;
        }
        text::GlyphRecord r = shownForMissing;
        r.codepoint = uint32_t(g.codepoint);
        face.glyphs.push_back(r);
        face.missing.push_back(g.codepoint);
    }

    if (progress.stop.load()) {
        face = GeneratedFace();
        return FaceBuildResult::stopped;
    }
    face.kerning = readPairKerning(bytes, size, kerned, &progress.stop);
    if (progress.stop.load()) {
        face = GeneratedFace();
        return FaceBuildResult::stopped;
    }
    const FaceMetrics metrics = readFaceMetrics(bytes, size);
    face.ascender = metrics.ascender;
    face.descender = metrics.descender;
    face.lineHeight = metrics.lineHeight;
    face.capHeight = metrics.capHeight;
    return FaceBuildResult::built;
}

} // namespace facegen
