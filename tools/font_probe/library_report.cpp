/*
 * Opens each font with both FreeType and HarfBuzz and prints what the two read side by side.
 * printLibraryReport owns the FreeType library for the whole run and hands it to probeFont, which
 * reads the file once and lets both libraries work on the same bytes. printGlyphs compares single
 * characters and printKerning compares summed advances. No size is set on either side, so the
 * numbers are in font units.
 */
#include "tools/font_probe/library_report.h"

#include "tools/font_probe/probe_input.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include <hb.h>

#include <cstdint>
#include <cstdio>

namespace fontprobe {

namespace {

/// Characters whose glyphs are compared: capitals and lower case with kerning pairs among them.
const char kSampleCharacters[] = "AVTogy";
/// Text shaped for kerning: pairs most Latin display faces kern.
const char kKerningText[] = "AVATo";

/// One glyph's outline summed up: enough to tell two readings of it apart.
struct OutlineSummary {
    int contours = 0;        ///< closed contours
    int points = 0;          ///< on- and off-curve points
    // Arithmetic is unsigned, so overflow and negative coordinates wrap in a defined way.
    uint64_t pointSum = 0;   ///< coordinates and point tags folded into one number (wrapping)
    long advance = 0;        ///< horizontal advance in font units
};

// Loads the glyph unscaled, which gives coordinates and advance in font units without a size being
// set first. A glyph that fails to load returns a summary of zeros.
OutlineSummary summariseOutline(FT_Face face, FT_UInt glyph)
{
    OutlineSummary summary;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0)
        return summary;
    const FT_Outline& outline = face->glyph->outline;
    summary.contours = outline.n_contours;
    summary.points = outline.n_points;
    // Multiplying the running sum by 31 makes the order of points count. Points (10,20) and (0,5),
    // both with tag 1, give 70 + 60 + 1 = 131, then 131 * 31 + 0 + 15 + 1 = 4077. Only the two low
    // tag bits, which tell the kind of point, are used.
    for (int i = 0; i < outline.n_points; ++i)
        summary.pointSum = summary.pointSum * 31 + static_cast<uint64_t>(outline.points[i].x) * 7 +
                           static_cast<uint64_t>(outline.points[i].y) * 3 + (outline.tags[i] & 3u);
    summary.advance = face->glyph->advance.x;
    return summary;
}

void printGlyphs(FT_Face face, hb_font_t* font)
{
    for (const char* c = kSampleCharacters; *c != '\0'; ++c) {
        const FT_UInt ftGlyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(*c));
        // Glyph 0 is the missing glyph in both libraries, so a character the font lacks prints as
        // 0 on either side.
        hb_codepoint_t hbGlyph = 0;
        hb_font_get_nominal_glyph(font, static_cast<hb_codepoint_t>(*c), &hbGlyph);
        const OutlineSummary outline = summariseOutline(face, ftGlyph);
        std::printf("char %c glyph %u %u advance %ld %d contours %d points %d point_sum %llu\n", *c, ftGlyph,
                    hbGlyph, outline.advance, hb_font_get_glyph_h_advance(font, hbGlyph), outline.contours,
                    outline.points, static_cast<unsigned long long>(outline.pointSum));
    }
}

/// Advances of kKerningText summed from the glyphs alone and after shaping (which applies GPOS kerning).
void printKerning(hb_font_t* font)
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, kKerningText, -1, 0, -1);
    // Shaping needs the buffer's direction and script, which are guessed from its text, so this
    // has to come after the text is added and before hb_shape.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    // Both arrays belong to the buffer and must be used before it is destroyed. After shaping,
    // codepoint holds a glyph index, not a character.
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    long nominal = 0;
    long shaped = 0;
    for (unsigned i = 0; i < count; ++i) {
        // The nominal sum asks the font for each shaped glyph's own advance. If kerning tightens
        // one pair by 40 units and changes nothing else, shaped ends up 40 below nominal.
        nominal += hb_font_get_glyph_h_advance(font, infos[i].codepoint);
        shaped += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    std::printf("kerning %s nominal %ld shaped %ld\n", kKerningText, nominal, shaped);
}

/// Prints one font's lines; false when FreeType cannot open it.
bool probeFont(FT_Library library, const std::string& path)
{
    // Neither FreeType nor the read-only blob below copies these bytes, so the vector must outlive
    // both faces.
    const std::vector<unsigned char> bytes = readFont(path.c_str());
    // The line stays open until FreeType has answered: the format name completes it on success, a
    // newline and the error code on failure.
    std::printf("face %s", fileName(path).c_str());
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    if (error != 0) {
        std::printf("\nerror freetype %d\n", error);
        return false;
    }
    std::printf(" %s\n", FT_Get_Font_Format(face));

    // No destroy callback is given, because the vector keeps ownership of the memory.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(hbFace);
    std::printf("units_per_em %u %u\n", face->units_per_EM, hb_face_get_upem(hbFace));
    std::printf("glyph_count %ld %u\n", face->num_glyphs, hb_face_get_glyph_count(hbFace));
    printGlyphs(face, font);
    printKerning(font);
    // These calls drop this function's own references; the HarfBuzz font holds one to its face,
    // and the face one to its blob.
    hb_font_destroy(font);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    FT_Done_Face(face);
    return true;
}

} // namespace

bool printLibraryReport(const std::vector<std::string>& fonts)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "lettora-font-probe: FreeType did not start\n");
        return false;
    }
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    std::printf("versions freetype %d.%d.%d harfbuzz %s\n", major, minor, patch, hb_version_string());
    bool allOpened = true;
    // probeFont comes first so that one unreadable font does not stop the others from being
    // printed.
    for (const std::string& font : fonts)
        allOpened = probeFont(library, font) && allOpened;
    // Comes last, since the faces opened in probeFont depend on the library.
    FT_Done_FreeType(library);
    return allOpened;
}

} // namespace fontprobe
