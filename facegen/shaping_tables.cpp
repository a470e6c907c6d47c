/*
 * Reads vertical metrics and pair kerning from font bytes, both as fractions of the em.
 * readFaceMetrics and readPairKerning each open their own HarfBuzz font over the caller's bytes,
 * work in font units, divide by the units per em and release the font before returning, so no
 * state is kept between calls. Kerning is found by shaping pairs of characters and comparing
 * advances, not by reading a kerning table.
 */
#include "facegen/shaping_tables.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>

namespace facegen {

namespace {

/// A HarfBuzz font over caller's bytes at font units (HarfBuzz's default
/// scale is the units per em), released with its face and blob.
struct ShapingFont {
    hb_blob_t* blob = nullptr;  ///< the font bytes, not copied
    hb_face_t* face = nullptr;  ///< face 0 of the blob
    hb_font_t* font = nullptr;  ///< unscaled font of the face
};

ShapingFont createShapingFont(const unsigned char* bytes, std::size_t size)
{
    ShapingFont f;
    f.blob = hb_blob_create(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(size),
                            HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    f.face = hb_face_create(f.blob, 0);
    f.font = hb_font_create(f.face);
    return f;
}

void releaseShapingFont(ShapingFont& f)
{
    hb_font_destroy(f.font);
    hb_face_destroy(f.face);
    hb_blob_destroy(f.blob);
    // Nulls the pointers, so a second release does nothing: HarfBuzz's destroy functions accept
    // null.
    f = ShapingFont();
}

float metric(hb_font_t* font, hb_ot_metrics_tag_t tag, double unitsPerEm)
{
    hb_position_t value = 0;
    // A missing metric reads as 0, which readFaceMetrics relies on for its cap height fallback.
    if (!hb_ot_metrics_get_position(font, tag, &value)) return 0;
    return static_cast<float>(value / unitsPerEm);
}

} // namespace

FaceMetrics readFaceMetrics(const unsigned char* bytes, std::size_t size)
{
    ShapingFont f = createShapingFont(bytes, size);
    const double upem = std::max(1u, hb_face_get_upem(f.face));
    FaceMetrics m;
    m.ascender = metric(f.font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, upem);
    m.descender = metric(f.font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, upem);
    const float lineGap = metric(f.font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, upem);
    // The descender is negative, so subtracting it adds its depth: 0.9 - (-0.2) + 0.1 gives 1.2.
    m.lineHeight = m.ascender - m.descender + lineGap;
    m.capHeight = metric(f.font, HB_OT_METRICS_TAG_CAP_HEIGHT, upem);
    if (m.capHeight == 0) m.capHeight = 0.7f * m.ascender;
    releaseShapingFont(f);
    return m;
}

std::vector<text::KerningPair> readPairKerning(const unsigned char* bytes, std::size_t size,
                                               const std::vector<char32_t>& codepoints)
{
    ShapingFont f = createShapingFont(bytes, size);
    const double upem = std::max(1u, hb_face_get_upem(f.face));
    // Ligatures would merge a pair into one glyph and contextual forms would
    // swap glyphs: the effect draws one glyph per character, so they are off.
    static const char* const featuresOff[] = {"-liga", "-calt", "-clig", "-dlig", "-rlig"};
    hb_feature_t features[5];
    for (int i = 0; i < 5; ++i) hb_feature_from_string(featuresOff[i], -1, &features[i]);

    // Sorting orders the pairs by first, then second character. Every ordered pair is shaped, a
    // character with itself included, so the work grows with the square: 100 characters mean
    // 10,000 runs.
    std::vector<char32_t> sorted = codepoints;
    std::sort(sorted.begin(), sorted.end());
    std::vector<text::KerningPair> pairs;
    hb_buffer_t* buffer = hb_buffer_create();
    for (char32_t a : sorted) {
        for (char32_t b : sorted) {
            hb_buffer_clear_contents(buffer);
            const uint32_t run[2] = {uint32_t(a), uint32_t(b)};
            hb_buffer_add_utf32(buffer, run, 2, 0, 2);
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
            hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
            hb_shape(f.font, buffer, features, 5);
            unsigned count = 0;
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            // With another glyph count the first advance cannot be tied to the first character, so
            // the pair is skipped.
            if (count != 2) continue;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, nullptr);
            // The first glyph's advance in the pair less its advance alone: 550 against 600 is
            // -50, stored as -0.05 at 1000 units per em.
            const hb_position_t change = positions[0].x_advance - hb_font_get_glyph_h_advance(f.font, infos[0].codepoint);
            if (change == 0) continue;
            pairs.push_back({int32_t(a), int32_t(b), static_cast<float>(change / upem)});
        }
    }
    hb_buffer_destroy(buffer);
    releaseShapingFont(f);
    return pairs;
}

} // namespace facegen
