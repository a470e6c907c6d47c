// The text code's layout run over a generated face's tables, without a GL
// context: pens move by the face's advances and kerning, quads take the
// face's boxes, and a character no face carries falls back to its "?".
#include "dejavu_face.h"
#include "text/font_atlas.h"

#include <gtest/gtest.h>

namespace {

/// The records of a generated face as the text code takes an embedded one.
fonts::FontFace faceView(const facegen::GeneratedFace& face)
{
    fonts::FontFace view{};
    view.name = face.displayName.c_str();
    view.displayName = face.displayName.c_str();
    view.atlasWidth = face.atlasWidth;
    view.atlasHeight = face.atlasHeight;
    view.distanceRange = face.distanceRange;
    view.glyphs = face.glyphs.data();
    view.glyphCount = int32_t(face.glyphs.size());
    view.kerning = face.kerning.data();
    view.kerningCount = int32_t(face.kerning.size());
    view.ascender = face.ascender;
    view.descender = face.descender;
    view.lineHeight = face.lineHeight;
    view.capHeight = face.capHeight;
    return view;
}

const fonts::GlyphRecord& recordOf(const facegen::GeneratedFace& face, char32_t cp)
{
    for (const fonts::GlyphRecord& g : face.glyphs)
        if (g.codepoint == uint32_t(cp)) return g;
    static const fonts::GlyphRecord none{};
    ADD_FAILURE() << "no record for U+" << std::hex << uint32_t(cp);
    return none;
}

struct LayoutCase {
    std::u32string text;      ///< the line laid out
    char32_t shownAs[3];      ///< the glyph each character is drawn with
};

const LayoutCase layoutCases[] = {
    {U"AVA", {U'A', U'V', U'A'}},
    {U"Tộ?", {U'T', U'ộ', U'?'}},
    {U"a\u6F22b", {U'a', U'?', U'b'}},  // no face carries the ideograph: drawn as "?"
};

TEST(GeneratedFaceLayout, PensAndQuadsFollowTheFaceTables)
{
    const facegen::GeneratedFace& face = facegen_test::dejaVuFace();
    const fonts::FontFace view = faceView(face);
    text::FontAtlas atlas;
    atlas.adoptFace(view, face.atlasWidth, face.atlasHeight);
    for (const LayoutCase& c : layoutCases) {
        std::vector<text::GlyphQuad> quads;
        const float width = atlas.layout(c.text, quads, 0.0f, 0.0f, 0.0f, 0);
        ASSERT_EQ(quads.size(), 3u);
        float pen = 0;
        for (int i = 0; i < 3; ++i) {
            const fonts::GlyphRecord& g = recordOf(face, c.shownAs[i]);
            if (i > 0) pen += atlas.kerningAdjustment(uint32_t(c.text[i - 1]), uint32_t(c.text[i]));
            const text::GlyphQuad& q = quads[size_t(i)];
            EXPECT_FLOAT_EQ(q.x0, pen + g.planeLeft) << i;
            EXPECT_FLOAT_EQ(q.y1, g.planeTop) << i;
            EXPECT_FLOAT_EQ(q.s0, float(g.atlasLeft) / float(face.atlasWidth)) << i;
            EXPECT_FLOAT_EQ(q.t1, float(g.atlasTop) / float(face.atlasHeight)) << i;
            EXPECT_EQ(q.codepoint, uint32_t(c.text[size_t(i)]));
            pen += g.advance;
        }
        EXPECT_FLOAT_EQ(width, pen);
    }
}

// "AV" sits closer than the two advances: the pair's kerning reaches layout.
TEST(GeneratedFaceLayout, KerningPullsAVTogether)
{
    const facegen::GeneratedFace& face = facegen_test::dejaVuFace();
    const fonts::FontFace view = faceView(face);
    text::FontAtlas atlas;
    atlas.adoptFace(view, face.atlasWidth, face.atlasHeight);
    std::vector<text::GlyphQuad> quads;
    const float width = atlas.layout(U"AV", quads, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_LT(width, recordOf(face, U'A').advance + recordOf(face, U'V').advance);
}

} // namespace
