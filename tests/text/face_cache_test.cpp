// The face cache keeps one entry per face: what is asked for under one key
// comes from one decode, another key is another face even over the same bytes,
// and an atlas that cannot be decoded leaves no entry behind.
#include "text/face_cache.h"

#include "tests/text/tiny_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

text::FaceKey loadedKey(const std::string& name)
{
    text::FaceKey key;
    key.loadedName = name;
    return key;
}

TEST(FaceCache, PixelsAndCellsOfOneFaceShareOneEntry)
{
    const fonts::FontFace face = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(5));
    const std::size_t before = text::faceCacheSize();
    text::AtlasPixels pixels;
    ASSERT_TRUE(text::acquireAtlasPixels(face, pixels));
    const std::shared_ptr<text::GlyphCells> cells = text::acquireGlyphCells(face);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->pixels.rgba, pixels.rgba);
    EXPECT_EQ(text::acquireGlyphCells(face), cells);
    EXPECT_EQ(text::faceCacheSize(), before + 1);
}

TEST(FaceCache, AFaceReadAtRunTimeIsKnownByItsLoadersName)
{
    const fonts::FontFace face = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(6));
    const std::size_t before = text::faceCacheSize();
    const std::shared_ptr<text::GlyphCells> fromFile = text::acquireGlyphCells(loadedKey("tiny.ttf#1"), face);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(text::acquireGlyphCells(loadedKey("tiny.ttf#1"), face), fromFile);
    EXPECT_EQ(text::faceCacheSize(), before + 1);

    // The same bytes under another name (the file changed) or as a module face are other faces.
    EXPECT_NE(text::acquireGlyphCells(loadedKey("tiny.ttf#2"), face), fromFile);
    EXPECT_NE(text::acquireGlyphCells(face), fromFile);
    EXPECT_EQ(text::faceCacheSize(), before + 3);
}

TEST(FaceCache, AnAtlasThatCannotBeDecodedLeavesNoEntry)
{
    static const std::vector<unsigned char> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    const fonts::FontFace broken = texttest::makeTinyAtlasFace(garbage);
    const fonts::FontFace good = texttest::makeTinyAtlasFace(texttest::tinyAtlasPng(7));
    const std::vector<text::FaceKey> keys = {text::moduleFaceKey(broken), loadedKey("broken.ttf#1")};
    for (const text::FaceKey& key : keys) {
        const std::size_t before = text::faceCacheSize();
        text::AtlasPixels pixels;
        EXPECT_FALSE(text::acquireAtlasPixels(key, broken, pixels));
        EXPECT_EQ(text::acquireGlyphCells(key, broken), nullptr);
        EXPECT_EQ(text::faceCacheSize(), before);
    }
    // The failure is not remembered: a face that decodes enters under the same name.
    EXPECT_NE(text::acquireGlyphCells(loadedKey("broken.ttf#1"), good), nullptr);
}

} // namespace
