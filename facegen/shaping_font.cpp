/*
 * Keeps one HarfBuzz font and one buffer alive so that many short runs can be shaped without
 * setting up again. shapeRun refills the shared buffer, fixes its direction, script and language,
 * shapes it with the five features off and copies the result out; the other queries ask the face
 * or font directly.
 */
#include "facegen/shaping_font.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>

namespace facegen {

struct ShapingFont {
    hb_blob_t* blob = nullptr;      ///< the font bytes, not copied
    hb_face_t* face = nullptr;      ///< face 0 of the blob
    hb_font_t* font = nullptr;      ///< unscaled font of the face: positions in font units
    hb_buffer_t* buffer = nullptr;  ///< reused by every run
    hb_feature_t featuresOff[5];    ///< ligatures and contextual forms, switched off
};

// Ligatures would merge a run into fewer glyphs and contextual forms would
// swap glyphs: the effect draws one glyph per character, so they are off.
static const char* const featuresOff[] = {"-liga", "-calt", "-clig", "-dlig", "-rlig"};

ShapingFont* createShapingFont(const unsigned char* bytes, std::size_t size)
{
    ShapingFont* f = new ShapingFont;
    f->blob = hb_blob_create(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(size),
                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    f->face = hb_face_create(f->blob, 0);
    f->font = hb_font_create(f->face);
    f->buffer = hb_buffer_create();
    // The leading minus parses to value 0 over the whole run; -1 says the string is
    // zero-terminated.
    for (int i = 0; i < 5; ++i) hb_feature_from_string(featuresOff[i], -1, &f->featuresOff[i]);
    return f;
}

void releaseShapingFont(ShapingFont* f)
{
    if (!f) return;
    hb_buffer_destroy(f->buffer);
    hb_font_destroy(f->font);
    hb_face_destroy(f->face);
    hb_blob_destroy(f->blob);
    delete f;
}

void shapeRun(ShapingFont& f, const char32_t* characters, int count, std::vector<ShapedGlyph>& glyphs)
{
    glyphs.clear();
    // Clearing also resets direction, script and language, so they are set again for each run.
    hb_buffer_clear_contents(f.buffer);
    uint32_t run[8];
    // Characters past the eighth are dropped, since `run` holds no more.
    count = std::min(count, 8);
    for (int i = 0; i < count; ++i) run[i] = uint32_t(characters[i]);
    hb_buffer_add_utf32(f.buffer, run, count, 0, count);
    hb_buffer_set_direction(f.buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(f.buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(f.buffer, hb_language_from_string("en", -1));
    hb_shape(f.font, f.buffer, f.featuresOff, 5);
    unsigned n = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(f.buffer, &n);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(f.buffer, nullptr);
    // After shaping, `codepoint` holds a glyph index, no longer a character.
    for (unsigned i = 0; i < n; ++i)
        glyphs.push_back({infos[i].codepoint, positions[i].x_advance, positions[i].x_offset, positions[i].y_offset});
}

int32_t glyphAdvance(ShapingFont& f, uint32_t glyph)
{
    return hb_font_get_glyph_h_advance(f.font, glyph);
}

double shapingUnitsPerEm(const ShapingFont& f)
{
    // A face that reports 0 gives 1, so callers can divide by the result.
    return std::max(1u, hb_face_get_upem(f.face));
}

bool hasPositioningFeature(const ShapingFont& f, const char* tag)
{
    const hb_tag_t wanted = hb_tag_from_string(tag, -1);
    hb_tag_t tags[64];
    unsigned start = 0;
    for (;;) {
        // `count` goes in as the capacity and comes back as the number written. A page with fewer
        // than 64 tags is the last; a table with exactly 64 takes a second call, which returns
        // none.
        unsigned count = 64;
        hb_ot_layout_table_get_feature_tags(f.face, HB_OT_TAG_GPOS, start, &count, tags);
        for (unsigned i = 0; i < count; ++i)
            if (tags[i] == wanted) return true;
        if (count < 64) return false;
        start += count;
    }
}

bool readFontMetric(ShapingFont& f, FontMetric which, int32_t& value)
{
    // Indexed by FontMetric, so the order must follow its enumerators.
    static const hb_ot_metrics_tag_t tags[] = {
        HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER,
        HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER,
        HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP,
        HB_OT_METRICS_TAG_CAP_HEIGHT,
    };
    hb_position_t v = 0;
    // `value` keeps what it held when the metric is absent.
    if (!hb_ot_metrics_get_position(f.font, tags[int(which)], &v)) return false;
    value = v;
    return true;
}

} // namespace facegen
