/*
 * Shapes short strings with HarfBuzz and reads advances, units per em, positioning features and
 * metrics from the same opened font. Shaping reuses the one buffer kept with the font, so its
 * results are copied out before the next run overwrites them. The other functions read the face or
 * font object and leave that buffer alone.
 */
#include "facegen/font/shaping.h"

#include "facegen/font/font_libraries.h"

#include <hb-ot.h>

#include <algorithm>

namespace facegen {

void shapeRun(OpenedFont& font, const char32_t* characters, int count, std::vector<ShapedGlyph>& glyphs)
{
    OpenedFont::Libraries& f = font.libraries();
    glyphs.clear();
    // Clearing also drops the direction, script and language, so they are set again below for each
    // run.
    hb_buffer_clear_contents(f.buffer);
    uint32_t run[8];
    // Characters past the eighth are dropped, since the array holds eight.
    count = std::min(count, 8);
    for (int i = 0; i < count; ++i) run[i] = uint32_t(characters[i]);
    hb_buffer_add_utf32(f.buffer, run, count, 0, count);
    hb_buffer_set_direction(f.buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(f.buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(f.buffer, hb_language_from_string("en", -1));
    hb_shape(f.shapingFont, f.buffer, f.featuresOff, featuresOffCount);
    unsigned n = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(f.buffer, &n);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(f.buffer, nullptr);
    // After shaping, codepoint holds a glyph index, no longer a character.
    for (unsigned i = 0; i < n; ++i)
        glyphs.push_back({infos[i].codepoint, positions[i].x_advance, positions[i].x_offset, positions[i].y_offset});
}

int32_t glyphAdvance(const OpenedFont& font, uint32_t glyph)
{
    return hb_font_get_glyph_h_advance(font.libraries().shapingFont, glyph);
}

double shapingUnitsPerEm(const OpenedFont& font)
{
    return std::max(1u, hb_face_get_upem(font.libraries().shapingFace));
}

bool hasPositioningFeature(const OpenedFont& font, const char* tag)
{
    const hb_tag_t wanted = hb_tag_from_string(tag, -1);
    hb_tag_t tags[64];
    unsigned start = 0;
    for (;;) {
        unsigned count = 64;
        hb_ot_layout_table_get_feature_tags(font.libraries().shapingFace, HB_OT_TAG_GPOS, start, &count, tags);
        for (unsigned i = 0; i < count; ++i)
            if (tags[i] == wanted) return true;
        // A short page is the last: 100 tags come as 64 and 36, while exactly 64 take a second,
        // empty page to end.
        if (count < 64) return false;
        start += count;
    }
}

bool readFontMetric(const OpenedFont& font, FontMetric which, int32_t& value)
{
    // Indexed by the value of FontMetric, so the order must match that enum.
    static const hb_ot_metrics_tag_t tags[] = {
        HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER,
        HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER,
        HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP,
        HB_OT_METRICS_TAG_CAP_HEIGHT,
    };
    hb_position_t v = 0;
    if (!hb_ot_metrics_get_position(font.libraries().shapingFont, tags[int(which)], &v)) return false;
    value = v;
    return true;
}

} // namespace facegen
