// The packing rule of the embedded atlases: tallest first, then widest, then
// lowest code point; rows left to right from the bottom; one texel between
// boxes and between rows; a box that fits exactly stays on its row.
#include "facegen/face/atlas_packing.h"
#include "facegen/face/face_characters.h"
#include "fonts/font_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using facegen::PackedBox;

struct Placement {
    char32_t codepoint;  ///< which box
    int left;            ///< expected left edge
    int bottom;          ///< expected bottom edge
};

struct PackingCase {
    std::string name;                ///< what the case checks
    int atlasWidth;                  ///< atlas width
    std::vector<PackedBox> boxes;    ///< input, in any order
    std::vector<Placement> placed;   ///< expected positions
    int height;                      ///< expected atlas height
};

PackedBox box(char32_t cp, int w, int h) { return {cp, w, h, 0, 0}; }

const std::vector<PackingCase> packingCases = {
    {"tallest first, one texel apart", 100, {box('a', 10, 5), box('b', 10, 9)},
     {{'b', 0, 0}, {'a', 11, 0}}, 9},
    {"equal heights: widest first", 100, {box('a', 4, 6), box('b', 8, 6)},
     {{'b', 0, 0}, {'a', 9, 0}}, 6},
    {"equal boxes: lower code point first", 100, {box('z', 5, 5), box('c', 5, 5)},
     {{'c', 0, 0}, {'z', 6, 0}}, 5},
    {"a box that fits exactly stays on the row", 21, {box('a', 10, 7), box('b', 10, 7)},
     {{'a', 0, 0}, {'b', 11, 0}}, 7},
    {"one texel short starts a row above the tallest plus the gap", 20, {box('a', 10, 7), box('b', 10, 6)},
     {{'a', 0, 0}, {'b', 0, 8}}, 14},
    {"three rows", 10, {box('a', 6, 3), box('b', 6, 2), box('c', 6, 1)},
     {{'a', 0, 0}, {'b', 0, 4}, {'c', 0, 7}}, 8},
    {"nothing to pack", 10, {}, {}, 0},
};

TEST(AtlasPacking, PlacesBoxesByTheRule)
{
    for (const PackingCase& c : packingCases) {
        std::vector<PackedBox> boxes = c.boxes;
        EXPECT_EQ(facegen::packAtlasBoxes(boxes, c.atlasWidth), c.height) << c.name;
        for (const Placement& p : c.placed) {
            for (const PackedBox& b : boxes) {
                if (b.codepoint != p.codepoint) continue;
                EXPECT_EQ(b.left, p.left) << c.name << ", box " << char(p.codepoint);
                EXPECT_EQ(b.bottom, p.bottom) << c.name << ", box " << char(p.codepoint);
            }
        }
    }
}

TEST(AtlasPacking, RefusesABoxWiderThanTheAtlas)
{
    std::vector<PackedBox> boxes = {box('a', 5, 5), box('b', 11, 2)};
    EXPECT_EQ(facegen::packAtlasBoxes(boxes, 10), -1);
}

// The embedded generator packed the embedded atlases by the same rule: packing
// their boxes again must give their positions and height.
TEST(AtlasPacking, ReproducesTheEmbeddedAtlases)
{
    for (int f = 0; f < 12; ++f) {
        const fonts::FontFace& face = fonts::embeddedFontFaces[f];
        std::vector<PackedBox> boxes;
        for (int i = 0; i < face.glyphCount; ++i) {
            const fonts::GlyphRecord& g = face.glyphs[i];
            const int w = g.atlasRight - g.atlasLeft;
            const int h = g.atlasTop - g.atlasBottom;
            if (w > 0 && h > 0) boxes.push_back({char32_t(g.codepoint), w, h, 0, 0});
        }
        std::vector<PackedBox> packed = boxes;
        EXPECT_EQ(facegen::packAtlasBoxes(packed, face.atlasWidth), face.atlasHeight) << face.name;
        for (size_t i = 0; i < packed.size(); ++i) {
            for (int j = 0; j < face.glyphCount; ++j) {
                if (face.glyphs[j].codepoint != packed[i].codepoint) continue;
                EXPECT_EQ(packed[i].left, face.glyphs[j].atlasLeft) << face.name << " U+" << std::hex << packed[i].codepoint;
                EXPECT_EQ(packed[i].bottom, face.glyphs[j].atlasBottom) << face.name << " U+" << std::hex << packed[i].codepoint;
            }
        }
    }
}

// A face made at run time carries the characters of an embedded face without
// extras, in the same table order.
TEST(FaceCharacters, MatchTheEmbeddedTableOrder)
{
    const fonts::FontFace& oswald = fonts::embeddedFontFaces[2];
    const std::vector<char32_t> characters = facegen::faceCharacters();
    ASSERT_EQ(int(characters.size()), oswald.glyphCount);
    for (size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(uint32_t(characters[i]), oswald.glyphs[i].codepoint) << "entry " << i;
}

} // namespace
