#include "facegen/facegen.h"

#include "facegen/face/atlas_packing.h"
#include "facegen/face/face_characters.h"
#include "facegen/field/glyph_field.h"
#include "facegen/letters/letter_composer.h"
#include "facegen/font/opened_font.h"
#include "facegen/font/shaping_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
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
    Shape shape;             ///< outline, font units, cleaned up; emptied once the field is made
    GlyphBox box;            ///< where its field goes, once boxed
    int packIndex = -1;      ///< entry in the packing list when it gets a field
};

/// The font, opened once for the whole build, and its letters as read.
struct FaceLetters {
    std::unique_ptr<OpenedFont> font;   ///< released however the build ends
    double unitsPerEm = 0;              ///< the font's units per em
    std::vector<PendingGlyph> glyphs;   ///< one per character of the set, in table order
};

bool hasInk(const PendingGlyph& g)
{
    return g.usable && !g.shape.contours.empty();
}

fonts::GlyphRecord recordOf(const PendingGlyph& g, double unitsPerEm, const std::vector<PackedBox>& packed)
{
    fonts::GlyphRecord r{};
    r.codepoint = uint32_t(g.codepoint);
    r.advance = float(g.advance / unitsPerEm);
    if (g.packIndex < 0) return r;
    const PackedBox& p = packed[size_t(g.packIndex)];
    r.planeLeft = float(g.box.planeLeft);
    r.planeBottom = float(g.box.planeBottom);
    r.planeRight = float(g.box.planeRight);
    r.planeTop = float(g.box.planeTop);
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

/// Opens the font and reads every character's letter, the font's own or
/// composed from its base letter and accents; false (with a reason) when
/// the font cannot be opened or draws none of them.
bool readLetters(const unsigned char* bytes, std::size_t size, FaceLetters& letters, std::string& error)
{
    letters.font = OpenedFont::open(bytes, size, error);
    if (!letters.font) return false;
    letters.unitsPerEm = unitsPerEm(*letters.font);
    // A face made at run time has no other font at hand: a font without an
    // anchored horn of its own gets the horn the generator lends.
    LetterComposer composer({letters.font.get(), nullptr});
    bool any = false;
    for (char32_t c : faceCharacters()) {
        PendingGlyph g;
        g.codepoint = c;
        if (const FaceLetter* letter = faceLetter(composer, c)) {
            g.usable = true;
            g.advance = letter->advance;
            g.kernsAs = letter->kernsAs;
            // Contours without area of their own draw nothing: a glyph of
            // only those is blank, as a space is (the composer has cleaned
            // every outline up).
            g.shape = letter->shape;
            any = true;
        }
        letters.glyphs.push_back(std::move(g));
    }
    if (!any) error = "the font draws none of the characters a face needs";
    return any;
}

/// Boxes every letter with ink, as its field will be boxed; a letter whose
/// outline cannot be boxed shows as a missing character. False, with a
/// reason, when the boxes together would outgrow one atlas: the boxes are
/// known from the outlines, so such a font (glyphs several em large) is
/// refused before any field takes the time and the memory.
bool boxLetters(FaceLetters& letters, const FaceScale& scale, std::string& error)
{
    double texels = 0;
    for (PendingGlyph& g : letters.glyphs) {
        if (!hasInk(g)) continue;
        std::string reason;
        if (!boxGlyph(g.shape, letters.unitsPerEm, scale, g.box, reason)) {
            g.usable = false;  // too large: shown as a missing character
            g.shape = Shape();
            continue;
        }
        texels += double(g.box.frame.width) * double(g.box.frame.height);
    }
    if (texels <= maxFaceTexels) return true;
    error = "its glyphs are too large for one atlas (over " + std::to_string(int(maxFaceTexels / generatedAtlasWidth)) +
            " rows of " + std::to_string(generatedAtlasWidth) + " texels)";
    return false;
}

/// The boxes of the letters whose fields are within the work allowed, in
/// table order; a letter past it shows as a missing character.
std::vector<PackedBox> boxesToPack(FaceLetters& letters)
{
    std::vector<PackedBox> packed;
    for (PendingGlyph& g : letters.glyphs) {
        if (!hasInk(g)) continue;
        std::string reason;
        if (!withinGlyphWork(g.shape, g.box, reason)) {
            g.usable = false;
            g.shape = Shape();
            continue;
        }
        g.packIndex = int(packed.size());
        packed.push_back({g.codepoint, g.box.frame.width, g.box.frame.height, 0, 0});
    }
    return packed;
}

/// Places the boxes and sizes the atlas (every texel cleared); false, with
/// a reason, when they do not fit one texture.
bool packAtlas(std::vector<PackedBox>& packed, const FaceScale& scale, GeneratedFace& face, std::string& error)
{
    const int rows = packAtlasBoxes(packed, generatedAtlasWidth);
    if (rows < 0) {
        error = "a glyph is wider than the atlas";
        return false;
    }
    if (rows > maxAtlasRows) {
        error = "its glyphs need an atlas of " + std::to_string(rows) + " rows, more than a texture holds";
        return false;
    }
    face.atlasWidth = generatedAtlasWidth;
    // A font whose characters of the set draw nothing (one with no Latin letters at all,
    // for the letters it gives beyond the set) still gets a texture: one clear row.
    face.atlasHeight = std::max(rows, 1);
    face.distanceRange = float(scale.range);
    face.rgba.assign(size_t(face.atlasWidth) * size_t(face.atlasHeight) * 4, 0);
    return true;
}

/// Makes every packed letter's field into its place in the atlas, one glyph
/// at a time; false when the stop flag was seen between glyphs.
bool drawFields(FaceLetters& letters, const std::vector<PackedBox>& packed, const FaceScale& scale,
                FaceBuildProgress& progress, GeneratedFace& face)
{
    for (PendingGlyph& g : letters.glyphs) {
        if (g.packIndex < 0) continue;
        if (progress.stop.load()) return false;
        GlyphField field;
        fillGlyphField(std::move(g.shape), letters.unitsPerEm, scale, g.box, field);
        copyField(field, packed[size_t(g.packIndex)], face);
        g.shape = Shape();
        progress.glyphsDone.fetch_add(1);
    }
    return !progress.stop.load();
}

/// One record per character in table order; a character the face cannot
/// draw gets the "?" glyph's box and advance and is listed as missing.
void writeGlyphRecords(const FaceLetters& letters, const std::vector<PackedBox>& packed, GeneratedFace& face)
{
    fonts::GlyphRecord shownForMissing{};
    for (const PendingGlyph& g : letters.glyphs) {
        if (g.usable && g.codepoint == questionMark) shownForMissing = recordOf(g, letters.unitsPerEm, packed);
    }
    for (const PendingGlyph& g : letters.glyphs) {
        if (g.usable) {
            face.glyphs.push_back(recordOf(g, letters.unitsPerEm, packed));
            continue;
        }
        fonts::GlyphRecord r = shownForMissing;
        r.codepoint = uint32_t(g.codepoint);
        face.glyphs.push_back(r);
        face.missing.push_back(g.codepoint);
    }
}

/// Pair kerning of the characters the face draws, each as the letter it kerns as.
std::vector<KernedCharacter> kernedCharacters(const FaceLetters& letters)
{
    std::vector<KernedCharacter> kerned;
    for (const PendingGlyph& g : letters.glyphs) {
        if (g.usable) kerned.push_back({g.codepoint, g.kernsAs});
    }
    return kerned;
}

FaceBuildResult refuse(GeneratedFace& face)
{
    face = GeneratedFace();
    return FaceBuildResult::refused;
}

FaceBuildResult stopped(GeneratedFace& face)
{
    face = GeneratedFace();
    return FaceBuildResult::stopped;
}

} // namespace

FaceBuildResult buildGeneratedFace(const unsigned char* bytes, std::size_t size, const FaceScale& scale,
                                   FaceBuildProgress& progress, GeneratedFace& face, std::string& error)
{
    face = GeneratedFace();
    FaceLetters letters;
    if (!readLetters(bytes, size, letters, error)) return refuse(face);
    if (!boxLetters(letters, scale, error)) return refuse(face);
    std::vector<PackedBox> packed = boxesToPack(letters);
    progress.glyphsTotal = int(packed.size());
    progress.glyphsDone = 0;
    if (progress.stop.load()) return stopped(face);
    if (!packAtlas(packed, scale, face, error)) return refuse(face);
    if (!drawFields(letters, packed, scale, progress, face)) return stopped(face);

    face.displayName = faceDisplayName(*letters.font);
    writeGlyphRecords(letters, packed, face);
    face.kerning = readPairKerning(*letters.font, kernedCharacters(letters), &progress.stop);
    if (progress.stop.load()) return stopped(face);
    const FaceMetrics metrics = readFaceMetrics(*letters.font);
    face.ascender = metrics.ascender;
    face.descender = metrics.descender;
    face.lineHeight = metrics.lineHeight;
    face.capHeight = metrics.capHeight;
    return FaceBuildResult::built;
}

} // namespace facegen
